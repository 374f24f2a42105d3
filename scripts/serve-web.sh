#!/usr/bin/env bash
# Builds the page (scripts/build-web.sh) and serves build-web/site/ on
# 127.0.0.1:8000 (or PORT) with Python's static file server until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
./scripts/build-web.sh build-web
if ! command -v python3 > /dev/null; then
  echo "serve-web: python3 is needed to serve the page" >&2
  exit 1
fi
echo "serve-web: open http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
