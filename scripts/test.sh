#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the whole suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then the web page
# in Chromium with the node replay tool compared to the native one, then the
# Windows programs under Wine, then short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZB_SANITIZE=ON -DZB_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== the web page in Chromium and the node replay tool"
scripts/test-web.sh build

echo "== the Windows programs under Wine"
scripts/test-windows.sh build

if [ -x scripts/fuzz.sh ]; then
  echo "== short fuzz runs"
  scripts/fuzz.sh short
fi
echo "== all tests passed"
