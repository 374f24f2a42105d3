#!/usr/bin/env bash
# The web part of the test command: builds the page and the node replay tool
# (scripts/build-web.sh, into build-web), then runs the page's tests in
# Debian's Chromium and compares the node replay tool with the native one.
#   test-web.sh [NATIVE_BUILD_DIR]   (default build: its zorumi-replay, zorumi-pack
#                                     and zorumi-icons)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
if [ ! -x "$native/zorumi-replay" ]; then
  echo "test-web: $native/zorumi-replay is missing: build the native tools first" >&2
  exit 1
fi
ZB_HOST_PACK="$native/zorumi-pack" ZB_HOST_ICONS="$native/zorumi-icons" \
  ./scripts/build-web.sh build-web
if [ ! -d tests/web/node_modules/playwright-core ] || [ ! -d tests/web/node_modules/pngjs ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
native_abs=$(cd "$native" && pwd)
web_abs=$(pwd)/build-web
cd tests/web
ZB_NATIVE_BUILD="$native_abs" ZB_WEB_BUILD="$web_abs" \
  node --test --test-concurrency=1 replay.test.js page.test.js phone.test.js gamepad.test.js \
    offline.test.js recording.test.js
