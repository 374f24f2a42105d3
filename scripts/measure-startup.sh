#!/usr/bin/env bash
# Prints the time from starting zorumi-block to the first painted title (the
# title picture with the Start button, every pixel as the game paints it), on
# a private Xvfb with a silent sound driver: one line per run, then the median.
#   scripts/measure-startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 10)
# The build directory must hold zorumi-block and zb-probe (a build with tests).
# Goal: the first paint within 60 ms, median over 20 runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}
for f in "$build/zorumi-block" "$build/zb-probe"; do
  [ -x "$f" ] || { echo "measure-startup: $f is missing; build first" >&2; exit 1; }
done

# Xvfb picks a free display number and writes it to the pipe.
exec {fd}> >(cat > "${TMPDIR:-/tmp}/zb-measure-startup.$$")
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "${TMPDIR:-/tmp}/zb-measure-startup.$$"' EXIT
for _ in $(seq 100); do
  [ -s "${TMPDIR:-/tmp}/zb-measure-startup.$$" ] && break
  sleep 0.1
done
display=:$(head -n1 "${TMPDIR:-/tmp}/zb-measure-startup.$$")
[ "$display" != ":" ] || { echo "measure-startup: Xvfb did not start" >&2; exit 1; }

DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/zb-probe" startup "$build/zorumi-block" "$runs"
