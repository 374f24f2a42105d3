#!/usr/bin/env bash
# Plays the game and zb-frame-floor side by side, each on its own private Xvfb
# with scripts/measure-play.sh, so that both pay the same machine at the same
# moment (on a shared or virtual machine the cost of one 20 s run wanders by a
# third from the next); prints each pair's CPU and their ratio, then the ratio
# of the sums over all pairs and the pairs' geometric mean ratio with its 95%
# confidence interval.
#   scripts/compare-play.sh [--scale N] [--against OTHER_BUILD_DIR] [--in-turn]
#                           [BUILD_DIR] [SECONDS] [PAIRS]       (defaults: build, 30, 3)
# With --against, the other build's game takes the floor's place: a change's
# cost or gain, the two builds played side by side.
# With --in-turn the two of a pair play one after the other (the game first
# in odd pairs, second in even ones), each with the machine to itself: that
# pays the machine as it is for each, and as it changes from one to the next,
# so single pairs wander more (over ten pairs at scale 1, seen here: 0.9 to
# 1.5 and 1.05 to 1.39 in turn, 1.19 to 1.26 and 1.08 to 1.33 side by side).
# Run under taskset (taskset -c 2,3 scripts/compare-play.sh ...), every
# program of both plays, the X servers included, keeps to the CPUs given: two
# of them stand for the two-core machines the game is built on. The summary
# names the CPUs the plays kept to.
# Two copies of one build differ by some percent over many pairs (0.97 to 1.07
# times seen here over sets of eight to eleven pairs side by side): a ratio
# within that is no change.
# Goal: the game at most 1.3 times the floor, at every scale; an interval
# whose upper end lies below 1.3 shows it met by more than the noise.
set -euo pipefail
cd "$(dirname "$0")/.."
scale_args=()
other=()
in_turn=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale_args=(--scale "${2:-}"); shift 2 ;;
    --against) other=("${2:-}"); shift 2 ;;
    --in-turn) in_turn=1; shift ;;
    *) break ;;
  esac
done
[ ${#other[@]} -gt 0 ] || other=(--floor "${1:-build}")
against=floor
[ "${other[0]}" = --floor ] || against="game of ${other[0]}"
build=${1:-build}
seconds=${2:-30}
pairs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The CPU share measure-play.sh prints on its "CPU:" line, as a bare number.
cpu_of() { awk '/^CPU:/ { sub(/%/, "", $2); print $2 }' "$1"; }

# Waits for the play of process $1; if it failed, shows its output ($2) and stops.
finish() { wait "$1" || { cat "$2" >&2; exit 1; }; }

# Starts one play of the pair in the background: the game ($1 = game) or
# what it is compared with; its process is left in $started.
start_play() {
  if [ "$1" = game ]; then
    scripts/measure-play.sh "${scale_args[@]}" "$build" "$seconds" > "$work/game" 2>&1 &
  else
    scripts/measure-play.sh "${scale_args[@]}" "${other[@]}" "$seconds" > "$work/floor" 2>&1 &
  fi
  started=$!
}

for i in $(seq "$pairs"); do
  # Odd pairs start the game first, even ones the other: what going first
  # or second costs (the machine's drift from one play to the next, in turn;
  # a few percent either way side by side) falls on both alike.
  first=game second=floor
  if [ $((i % 2)) -eq 0 ]; then first=floor second=game; fi
  start_play "$first"
  first_pid=$started
  if [ -n "$in_turn" ]; then finish "$first_pid" "$work/$first"; fi
  start_play "$second"
  if [ -z "$in_turn" ]; then finish "$first_pid" "$work/$first"; fi
  finish "$started" "$work/$second"
  g=$(cpu_of "$work/game")
  f=$(cpu_of "$work/floor")
  awk -v i="$i" -v g="$g" -v f="$f" -v a="$against" 'BEGIN { printf "pair %d: game %.3f%%, %s %.3f%%, ratio %.2f\n", i, g, a, f, g / f }'
  echo "$g $f" >> "$work/pairs"
done
# The CPUs this script (and so every play it starts) may run on.
cpus=$(awk '$1 == "Cpus_allowed_list:" { print $2 }' /proc/self/status)
# The ratio of the sums over all pairs; then how far it can be trusted: the
# pairs' ratios spread with the machine, so from two pairs on, their geometric
# mean and its 95% confidence interval (Student's t over the ratios'
# logarithms) tell whether the goal is met by more than the noise.
awk -v s="${scale_args[1]:-default}" -v a="$against" -v c="$cpus" '
  { game += $1; floor += $2; l = log($1 / $2); n++; sum += l; squares += l * l }
  END {
    printf "scale %s, on CPUs %s: the game costs %.2f times the %s over all pairs\n", s, c, game / floor, a
    if (n < 2) exit
    split("12.706 4.303 3.182 2.776 2.571 2.447 2.365 2.306 2.262 2.228 2.201 2.179 2.160 2.145 " \
          "2.131 2.120 2.110 2.101 2.093 2.086 2.080 2.074 2.069 2.064 2.060 2.056 2.052 2.048 " \
          "2.045 2.042", t, " ")
    mean = sum / n
    var = (squares - n * mean * mean) / (n - 1)
    half = (n - 1 <= 30 ? t[n - 1] : 1.96) * sqrt(var > 0 ? var / n : 0)
    printf "the pairs'"'"' ratios: geometric mean %.2f, 95%% confidence interval %.2f to %.2f\n",
           exp(mean), exp(mean - half), exp(mean + half)
  }' "$work/pairs"
