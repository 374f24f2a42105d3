# Shared by the install checks: failure reports, tool checks, polling with a deadline.
# shellcheck shell=bash

failed=0
# A check that failed; the script goes on so that one run shows every problem.
problem() {
  echo "FAIL: $*" >&2
  failed=1
}
# A failure after which nothing else can be checked.
die() {
  echo "FAIL: $*" >&2
  exit 1
}
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}
# poll SECONDS COMMAND...: runs COMMAND until it succeeds; false when SECONDS pass first.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# The number of differing pixels of two pictures, colour and opacity (ImageMagick's
# own readers: an independent check of our PNG and ICO files).
pixels_differing() {
  compare -metric AE "$1" "$2" null: 2>&1
}
finish() {
  [ "$failed" -eq 0 ] && echo "all checks passed"
  exit "$failed"
}
