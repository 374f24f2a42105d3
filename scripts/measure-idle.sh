#!/usr/bin/env bash
# Counts how often each thread of zorumi-block wakes while the game sits idle:
# on the title screen, and on the game-over screen once its sound has ended,
# over SECONDS each, on a private Xvfb. A wake is counted when the thread goes
# back to sleep (voluntary_ctxt_switches in /proc/PID/task/TID/status), so that
# other programs taking the processor from it do not count; the times the
# kernel scheduled it at all (schedstat's third field) are shown beside.
# Goal: no thread wakes more than twice a second (the gamepad hot-plug poll
# included).
#   scripts/measure-idle.sh [--driver NAME] [BUILD_DIR] [SECONDS]
#                                             (defaults: alsa, build, 5)
# --driver picks SDL's sound driver: alsa (the default) plays on ALSA's null
# device, so that a working device and ALSA's own threads take part wherever
# the machine has no sound card; dummy is SDL's silent driver; "system" leaves
# the choice to SDL as on the player's machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/private-x.sh
. scripts/private-x.sh
driver=alsa
if [ "${1:-}" = --driver ]; then driver=${2:?}; shift 2; fi
build=${1:-build}
seconds=${2:-5}
program=$build/zorumi-block
[ -x "$program" ] || { echo "measure-idle: $program is missing; build first" >&2; exit 1; }
for tool in Xvfb xdotool awk; do
  command -v "$tool" >/dev/null || { echo "measure-idle: $tool is not installed" >&2; exit 1; }
done

start_work

start_private_x measure-idle "$work" 1024 768
pids+=("$x_server")

env=(ZB_STATE_LOG="$work/state")
case "$driver" in
  alsa) env+=(SDL_AUDIODRIVER=alsa AUDIODEV=null) ;;
  system) ;;
  *) env+=(SDL_AUDIODRIVER="$driver") ;;
esac
env "${env[@]}" "$program" 2>"$work/errors" &
game=$!
pids+=("$game")
find_window measure-idle 100 0.1

# "tid name wakes scheduled" for every thread of the game.
thread_counts() {
  for t in /proc/$game/task/*; do
    echo "$(basename "$t") $(tr ' ' '_' < "$t/comm")" \
         "$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$t/status")" \
         "$(awk '{ print $3 }' "$t/schedstat")"
  done | sort
}

# Wakes of every thread over the next SECONDS, a line a thread.
count_wakes() {
  thread_counts > "$work/before"
  sleep "$seconds"
  thread_counts > "$work/after"
  join -a 2 "$work/before" "$work/after" | awk -v s="$seconds" '{
    if (NF == 7) { name = $2; w = $6 - $3; r = $7 - $4 } else { name = $2; w = $3; r = $4 }
    printf "  thread %-16s %6.1f wakes a second (scheduled %.1f times a second)\n", name, w / s, r / s
    if (w / s > 2) over++
  } END { exit over > 0 }'
}

status=0
sleep 1  # the first paint, the sound and the pads set up after it
echo "driver: $driver; title screen, $seconds s:"
count_wakes || status=1

# Play until a sound has played (so that the sound device and its driver have
# run), then lose the game: the bar held left until the idle handler goes.
xdotool windowfocus --sync "$window"
xdotool key --window "$window" F9
# The first sound starts the wave output's own thread.
threads() { ls "/proc/$game/task" | wc -l; }
for _ in $(seq 300); do
  [ "$(threads)" -gt 1 ] && break
  sleep 0.1
done
[ "$(threads)" -gt 1 ] || { echo "measure-idle: no sound was played" >&2; exit 1; }
xdotool keydown Left
for _ in $(seq 1200); do
  if tail -n1 "$work/state" 2>/dev/null | grep -q ' go=1 .* idle=0 '; then break; fi
  sleep 0.1
done
xdotool keyup Left
tail -n1 "$work/state" | grep -q ' go=1 .* idle=0 ' || { echo "measure-idle: no game over" >&2; exit 1; }
# The game-over sound, then the device closes and its driver rests.
sleep 5
echo "game-over screen, $seconds s:"
count_wakes || status=1
if [ -s "$work/errors" ]; then echo "the program said:"; sed 's/^/  /' "$work/errors"; fi
[ "$status" -eq 0 ] && echo "every thread woke at most twice a second" ||
  echo "some thread woke more than twice a second"
exit "$status"
