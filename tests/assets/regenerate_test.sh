#!/bin/sh
# Regenerates every asset into a temporary folder and compares each file byte for
# byte with the committed one under assets/; a committed picture or sound that
# the generator no longer makes fails too.
set -u
repo=${1:?usage: regenerate_test.sh REPO}
. "$(dirname "$0")/python_env.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! "$PY" -B "$repo/tools/assetgen/generate.py" --out "$tmp"; then
  echo "FAIL: the generator stopped" >&2
  exit 1
fi
status=0
count=0
for f in "$tmp"/*; do
  name=$(basename "$f")
  count=$((count + 1))
  if [ ! -f "$repo/assets/$name" ]; then
    echo "FAIL: assets/$name is not committed" >&2
    status=1
  elif ! cmp -s "$f" "$repo/assets/$name"; then
    echo "FAIL: assets/$name differs from the regenerated file" >&2
    cmp "$f" "$repo/assets/$name" >&2
    status=1
  fi
done
for f in "$repo"/assets/*.bmp "$repo"/assets/*.jpg "$repo"/assets/*.ico "$repo"/assets/*.wav; do
  [ -e "$f" ] || continue
  if [ ! -f "$tmp/$(basename "$f")" ]; then
    echo "FAIL: assets/$(basename "$f") is committed but not generated" >&2
    status=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "FAIL: the generator wrote nothing" >&2
  status=1
fi
[ $status -eq 0 ] && echo "all $count regenerated files match assets/"
exit $status
