#!/usr/bin/env bash
# Measures the web page in Debian's headless Chromium: the time from navigation
# to the painted title (local server), frame intervals (p50, p99) and the
# browser's CPU over SECONDS of play, and the site's size with gzip.
#   measure-web.sh [SECONDS] [STARTUP_RUNS]     (defaults 20 and 10)
# Builds the page first (scripts/build-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh build-web > /dev/null
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
site=$(pwd)/build-web/site
cd tests/web
node measure.js "$site" "${1:-20}" "${2:-10}"
