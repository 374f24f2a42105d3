#!/usr/bin/env bash
# Plays zorumi-block (or, with --floor, zb-frame-floor) under valgrind's lackey
# tool on a private Xvfb and prints how many distinct cache lines of code and
# data the program touches each time it wakes, where they lie (the program,
# each library, other memory), counted by zb-footprint-count from the trace.
#   scripts/measure-footprint.sh [--scale N] [--floor] [BUILD_DIR] [SECONDS]
#                                                        (defaults: build, 20)
# Why: between two frames the program sleeps for 12 ms, and on a shared or
# virtual machine what it touched has grown cold by then, so a wake costs
# about what its lines cost to fetch again. The CPU share scripts/measure-play.sh
# gives wanders by a third from one run to the next; this count does not, so
# it can tell a change of a few percent in what a frame touches. The median
# wake is a frame of play; the mean also carries the serves and new games,
# whose whole-playfield paint writes thousands of lines in a row, which cost
# far less each than the scattered lines of a frame.
# The play is measure-play.sh's (the arrows held left and right in turn, F9
# every second), slowed some fifty times by the tracing: a game starts
# about a minute after the window shows, and every wake of the play is
# traced. The counting starts once the game has begun and stops before the
# program is closed. Needs valgrind (apt-get install valgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/private-x.sh
. scripts/private-x.sh
scale_args=()
name=zorumi-block
while [ $# -gt 0 ]; do
  case "$1" in
    --scale)
      case "${2:-}" in
        [1-4]) scale_args=(--scale "$2") ;;
        *) echo "measure-footprint: --scale takes 1 to 4" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --floor) name=zb-frame-floor; shift ;;
    *) break ;;
  esac
done
build=${1:-build}
seconds=${2:-20}
scale=${scale_args[1]:-1}
program=$build/$name
counter=$build/zb-footprint-count
for file in "$program" "$counter"; do
  [ -x "$file" ] || { echo "measure-footprint: $file is missing; build first" >&2; exit 1; }
done
for tool in valgrind Xvfb xdotool nm ldd; do
  command -v "$tool" >/dev/null || { echo "measure-footprint: $tool is not installed" >&2; exit 1; }
done
# The C library the program runs with, and where select lies in it.
libc=$(readlink -f "$(ldd "$program" | awk '$1 == "libc.so.6" { print $3 }')")
select_offset=$(nm -D --defined-only "$libc" | awk '!found && $3 ~ /^select(@|$)/ { print $1; found = 1 }')
[ -n "$select_offset" ] || { echo "measure-footprint: select not found in $libc" >&2; exit 1; }

start_work

screen_w=$(( scale * 500 + 100 > 1024 ? scale * 500 + 100 : 1024 ))
screen_h=$(( scale * 525 + 100 > 768 ? scale * 525 + 100 : 768 ))
start_private_x measure-footprint "$work" "$screen_w" "$screen_h"
pids+=("$x_server")

SDL_AUDIODRIVER=dummy valgrind --tool=lackey --trace-mem=yes --log-fd=3 "$program" "${scale_args[@]}" \
  3> >("$counter" "$work/start" "$work/stop" "$work/maps" > "$work/report" 2>&1; touch "$work/counted") \
  > /dev/null 2>&1 &
traced=$!
pids+=("$traced")
find_window measure-footprint 1200 0.5
# The title is painted and the program waits; the game it starts takes its
# first traced frames a while later.
sleep 30
xdotool windowfocus --sync "$window"
xdotool key --window "$window" F9
sleep 30

# Where the traced program's select is, from its C library's place in memory.
libc_base=$(awk -v lib="$libc" '$6 == lib && $3 == "00000000" { split($1, r, "-"); print r[1]; exit }' \
  "/proc/$traced/maps")
[ -n "$libc_base" ] || { echo "measure-footprint: $libc is not mapped in the traced program" >&2; exit 1; }
printf '%x\n' $(( 0x$libc_base + 0x$select_offset )) > "$work/start.new"
mv "$work/start.new" "$work/start"

play_arrows "$window" "$seconds"
cp "/proc/$traced/maps" "$work/maps"
touch "$work/stop"
# The trace still to be read reaches the counter after the stop: it is not counted.
xdotool key --window "$window" alt+g
sleep 5
xdotool key --window "$window" x 2>/dev/null || true
for _ in $(seq 600); do kill -0 "$traced" 2>/dev/null || break; sleep 0.5; done
for _ in $(seq 600); do [ -e "$work/counted" ] && break; sleep 0.5; done
[ -e "$work/counted" ] || { echo "measure-footprint: the count did not finish" >&2; exit 1; }
echo "program: $name, scale: $scale"
cat "$work/report"
grep -q '^wakes traced' "$work/report"
