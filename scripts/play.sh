#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_TESTS=OFF \
  -DZB_BUILD_BENCH=OFF >/dev/null
cmake --build build-play -j "$(nproc)"
exec build-play/zorumi-block "$@"
