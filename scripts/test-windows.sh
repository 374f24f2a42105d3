#!/usr/bin/env bash
# The Windows part of the test command: builds the Windows programs
# (scripts/build-windows.sh into build-windows, with the native build's packer
# and icon tool), then runs them under Debian's Wine in a private prefix and X
# server made by the tests: the tools against the native ones, the game's
# window driven with xdotool, a game recorded under Wine replayed natively, and
# what the build delivers.
#   test-windows.sh [NATIVE_BUILD_DIR]   (default build: its tools and tests/windows/windows_tests)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
tests=$native/tests/windows/windows_tests
if [ ! -x "$tests" ] || [ ! -x "$native/zorumi-replay" ]; then
  echo "test-windows: $tests is missing: build the native tests first" >&2
  exit 1
fi
ZB_HOST_TOOLS="$native" ./scripts/build-windows.sh build-windows
ZB_NATIVE_BUILD="$(cd "$native" && pwd)" ZB_WINDOWS_BUILD="$(cd build-windows && pwd)" \
  "$tests" --gtest_brief=1
