#!/usr/bin/env bash
# Plays zorumi-block for a while on a private Xvfb (silent sound driver) and
# prints what the play cost: CPU use over the wall time, from the threads' own
# run times in nanoseconds (/proc/PID/task/*/schedstat, read every 50 ms so
# that a thread that comes and goes during the run, such as the sound
# device's, is counted too), checked against the process's user + system
# ticks (/proc/PID/stat); the frame-interval percentiles, and the peak memory (VmHWM);
# and, for comparison, what the X server spent meanwhile drawing what the
# program sent it.
#   scripts/measure-play.sh [--scale N] [--floor] [BUILD_DIR] [SECONDS]
#                                                        (defaults: build, 20)
# With --scale the program shows the game N times enlarged (on a screen with
# room for it); without it, the program's own default (1 on a bare Xvfb).
# With --floor the same play drives zb-frame-floor instead: the same window,
# event loop and frame pacing with no game, each frame a ball-sized square
# put through shared memory: the least a frame can cost on this machine, to
# compare the game's figures with.
# With --split the program runs with zb-frame-split preloaded, which tells
# where the window thread's time went per frame: waiting for the next frame
# (the toolkit's select: going to sleep and being woken), sending to the X
# server (the X library's writev: the copy to the socket and waking the
# server), and the rest (the program's own work and its other calls). Both
# programs make the same calls each frame, so the rest is where they differ.
# The play: a game is started with F9, the arrow keys are held, left and right
# in turn, a second each, and F9 is pressed every second so that a lost game
# starts again. Frame times come from the program's own
# diagnostic log: with ZB_FRAME_LOG=FILE set, it writes the monotonic time in
# microseconds of every idle call that ran a frame, one per line. Intervals
# longer than 100 ms are pauses between games and are counted, not ranked.
# Goals: CPU under 1% of one core at scale 1 and under 3% at scale 2, p99
# frame interval at most 13 ms at every scale, peak memory under 40 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/private-x.sh
. scripts/private-x.sh
scale_args=()
scale=1
name=zorumi-block
split=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scale)
      scale=${2:-}
      case "$scale" in
        [1-4]) scale_args=(--scale "$scale") ;;
        *) echo "measure-play: --scale takes 1 to 4" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --floor) name=zb-frame-floor; shift ;;
    --split) split=1; shift ;;
    *) break ;;
  esac
done
build=${1:-build}
seconds=${2:-20}
# A screen with room for the window at its scale (500 by 525 at scale 1).
screen_w=$(( scale * 500 + 100 > 1024 ? scale * 500 + 100 : 1024 ))
screen_h=$(( scale * 525 + 100 > 768 ? scale * 525 + 100 : 768 ))
program=$build/$name
[ -x "$program" ] || { echo "measure-play: $program is missing; build first" >&2; exit 1; }
for tool in Xvfb xdotool awk; do
  command -v "$tool" >/dev/null || { echo "measure-play: $tool is not installed" >&2; exit 1; }
done

keep_work() {
  if [ -n "${ZB_KEEP:-}" ]; then cp "$work/frames" "$ZB_KEEP" 2>/dev/null || true; fi
}
start_work

start_private_x measure-play "$work" "$screen_w" "$screen_h"
server=$x_server
pids+=("$server")

preload=()
if [ -n "$split" ]; then
  [ -f "$build/zb-frame-split.so" ] || { echo "measure-play: $build/zb-frame-split.so is missing; build first" >&2; exit 1; }
  preload=(env LD_PRELOAD="$(cd "$build" && pwd)/zb-frame-split.so" ZB_FRAME_SPLIT_OUT="$work/split")
fi
ZB_FRAME_LOG=$work/frames SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${preload[@]}" "$program" "${scale_args[@]}" &
game=$!
pids+=("$game")
find_window measure-play 100 0.1
xdotool windowfocus --sync "$window"
xdotool key --window "$window" F9
sleep 0.5

clk_tck=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/${1:-$game}/stat"; }
# The window's own thread (the game, drawing, the event loop), in nanoseconds;
# the rest is the sound device's thread.
window_ns() { awk '{ print $1 }' "/proc/$game/task/$game/schedstat"; }
# Every thread's own run time in nanoseconds over the run, summed, read by a
# watcher that keeps each thread's first and last reading: a thread there at
# the start counts from its reading then, one that starts later from nothing,
# and one that ends counts up to its last reading (at most 50 ms before its
# end). Only the shell's own commands run in the loop, so that it starts no
# process while the play is measured. It also tells the wall time between its
# first and last readings, which its sum is the CPU of. The process's ticks
# count in hundredths of a second, a tenth of a floor run's CPU: they check
# the sum.
watch_threads() {
  local -A first=() last=()
  local f tid ns rest started=0 nap from_us
  exec {nap}<> <(:)
  from_us=${EPOCHREALTIME/./}
  while :; do
    for f in /proc/"$game"/task/*/schedstat; do
      tid=${f%/schedstat}
      tid=${tid##*/}
      read -r ns rest < "$f" 2>/dev/null || continue
      [ -n "${first[$tid]:-}" ] || first[$tid]=$((started ? 0 : ns))
      last[$tid]=$ns
    done
    started=1
    [ -e "$work/stop" ] && break
    read -r -t 0.05 -u "$nap" || true
  done
  local sum=0 to_us=${EPOCHREALTIME/./}
  for tid in "${!last[@]}"; do sum=$((sum + last[$tid] - first[$tid])); done
  echo "$sum ${#last[@]} $((to_us - from_us))" > "$work/threads"
}
watch_threads &
watcher=$!
pids+=("$watcher")
start_window=$(window_ns)
start_cpu=$(cpu_ticks)
start_server=$(cpu_ticks "$server")
start_ns=$(date +%s%N)
[ -z "$split" ] || kill -USR2 "$game"

# The play, from one xdotool process (scripts/private-x.sh).
play_arrows "$window" "$seconds"
stop_ns=$(date +%s%N)
[ -z "$split" ] || kill -USR2 "$game"
stop_cpu=$(cpu_ticks)
stop_server=$(cpu_ticks "$server")
stop_window=$(window_ns)
touch "$work/stop"
wait "$watcher"
read -r threads_ns thread_count threads_us < "$work/threads"
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")

# Leave through the menu so that the frame log is written out.
xdotool key --window "$window" alt+g
sleep 0.2
# The window may be gone before xdotool sends the key's release, which it
# reports as an error: what counts is the program's exit, checked below.
xdotool key --window "$window" x 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
wait "$game" || { echo "measure-play: the program did not end cleanly" >&2; exit 1; }

wall_s=$(awk -v a="$start_ns" -v b="$stop_ns" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
echo "program: $name, scale: ${scale_args[*]:-default}"
awk -v c=$((stop_cpu - start_cpu)) -v t="$clk_tck" -v w="$wall_s" -v n=$((stop_window - start_window)) \
  -v a="$threads_ns" -v threads="$thread_count" -v tw="$threads_us" \
  -v x=$((stop_server - start_server)) -v k="$peak_kb" 'BEGIN {
  # Two ticks of rounding at most between the two counts; more in the ticks
  # means the watcher missed a thread, and the ticks are given instead.
  if (c / t - a / 1e9 < 2 / t) {
    printf "CPU: %.3f%% of one core (%.3f s of CPU over %.1f s, the own count of %d thread%s)\n",
           100 * a / 1e9 / (tw / 1e6), a / 1e9, tw / 1e6, threads, threads == 1 ? "" : "s"
  } else {
    printf "CPU: %.2f%% of one core (%.2f s of CPU over %.1f s, in ticks: a thread was missed)\n",
           100 * c / t / w, c / t, w
  }
  printf "  of which the window thread (game, drawing, event loop): %.2f%%\n", 100 * n / 1e9 / w
  printf "the X server meanwhile (not counted above): %.2f%%\n", 100 * x / t / w
  printf "peak memory (VmHWM): %.1f MB\n", k / 1024
}'
if [ -n "$split" ]; then
  [ -s "$work/split" ] || { echo "measure-play: zb-frame-split wrote nothing" >&2; exit 1; }
  read -r split_thread split_select split_waits split_writev split_sends < "$work/split"
  awk -v t="$split_thread" -v s="$split_select" -v w="$split_waits" -v v="$split_writev" -v n="$split_sends" 'BEGIN {
    if (w == 0) { print "split: the window thread never waited" ; exit }
    printf "split of the window thread, per wait (%d waits, %d sends): waiting %.1f us, sending %.1f us, the rest %.1f us\n",
           w, n, s / w / 1000, v / w / 1000, (t - s - v) / w / 1000
  }'
fi
awk -v a="$start_ns" -v b="$stop_ns" '
  # Frames within the measured span only; the log holds microseconds of the
  # monotonic clock, the span nanoseconds of the wall clock: compare by count.
  NR > 1 { d = ($1 - prev) / 1000; if (d > 100) pauses++; else print d }
  { prev = $1 }
  END { if (pauses) printf "%d pauses between games left out\n", pauses > "/dev/stderr" }
' "$work/frames" | sort -n > "$work/intervals"
n=$(wc -l < "$work/intervals")
[ "$n" -gt 0 ] || { echo "measure-play: no frames were logged" >&2; exit 1; }
pct() { awk -v n="$n" -v q="$1" 'BEGIN { i = int(n * q / 100 + 0.999999); if (i < 1) i = 1; print i }'; }
# The game counts whole milliseconds: a frame woken a few microseconds earlier
# within its millisecond than the one before follows it after 11.99 ms. So the
# share is given three ways: exactly, to the nearest 0.1 ms, and on the game's
# own millisecond clock (the whole milliseconds between the frames' ticks).
within=$(awk '$1 >= 12 && $1 <= 13 { c++ } END { print c + 0 }' "$work/intervals")
near=$(awk '$1 >= 11.95 && $1 < 13.05 { c++ } END { print c + 0 }' "$work/intervals")
on_clock=$(awk 'NR > 1 { d = int($1 / 1000) - int(prev / 1000); if (d <= 100) { n++; if (d >= 12 && d <= 13) c++ } }
             { prev = $1 } END { printf "%d %d", c, n }' "$work/frames")
printf 'frame intervals (%d): p1 %s ms, p50 %s ms, p99 %s ms, max %s ms\n' \
  "$n" "$(sed -n "$(pct 1)p" "$work/intervals")" "$(sed -n "$(pct 50)p" "$work/intervals")" \
  "$(sed -n "$(pct 99)p" "$work/intervals")" "$(tail -n1 "$work/intervals")"
awk -v a="$within" -v b="$near" -v n="$n" -v t="$on_clock" 'BEGIN {
  split(t, tk, " ")
  printf "within 12 to 13 ms: %.1f%% exactly, %.1f%% to the nearest 0.1 ms, %.1f%% on the game'"'"'s clock\n",
         100 * a / n, 100 * b / n, 100 * tk[1] / tk[2]
}'
