#!/usr/bin/env bash
# Plays the game and zb-frame-floor side by side, each on its own private Xvfb
# with scripts/measure-play.sh, so that both pay the same machine at the same
# moment (on a shared or virtual machine the cost of one 20 s run wanders by a
# third from the next); prints each pair's CPU and their ratio, then the ratio
# of the sums over all pairs.
#   scripts/compare-play.sh [--scale N] [BUILD_DIR] [SECONDS] [PAIRS]
#                                              (defaults: build, 30, 3)
# Goal: the game at most 1.3 times the floor, at every scale.
set -euo pipefail
cd "$(dirname "$0")/.."
scale_args=()
if [ "${1:-}" = --scale ]; then
  scale_args=(--scale "${2:-}")
  shift 2
fi
build=${1:-build}
seconds=${2:-30}
pairs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The CPU share measure-play.sh prints on its "CPU:" line, as a bare number.
cpu_of() { awk '/^CPU:/ { sub(/%/, "", $2); print $2 }' "$1"; }

game_sum=0
floor_sum=0
for i in $(seq "$pairs"); do
  scripts/measure-play.sh "${scale_args[@]}" "$build" "$seconds" > "$work/game" 2>&1 &
  game=$!
  scripts/measure-play.sh "${scale_args[@]}" --floor "$build" "$seconds" > "$work/floor" 2>&1 &
  floor=$!
  wait "$game" || { cat "$work/game" >&2; exit 1; }
  wait "$floor" || { cat "$work/floor" >&2; exit 1; }
  g=$(cpu_of "$work/game")
  f=$(cpu_of "$work/floor")
  awk -v i="$i" -v g="$g" -v f="$f" 'BEGIN { printf "pair %d: game %.3f%%, floor %.3f%%, ratio %.2f\n", i, g, f, g / f }'
  game_sum=$(awk -v a="$game_sum" -v b="$g" 'BEGIN { print a + b }')
  floor_sum=$(awk -v a="$floor_sum" -v b="$f" 'BEGIN { print a + b }')
done
awk -v g="$game_sum" -v f="$floor_sum" -v s="${scale_args[1]:-default}" \
  'BEGIN { printf "scale %s: the game costs %.2f times the floor over all pairs\n", s, g / f }'
