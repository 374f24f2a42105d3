# Sourced by the asset tests: fails the test, with a message, when Debian's
# Python with PIL and numpy (which the asset generator needs) is missing.
PY=/usr/bin/python3
if [ ! -x "$PY" ]; then
  echo "FAIL: $PY is missing; install python3, python3-pil and python3-numpy" >&2
  exit 1
fi
if ! "$PY" -c 'import PIL, numpy' 2>/dev/null; then
  echo "FAIL: $PY lacks PIL or numpy; install python3-pil and python3-numpy" >&2
  exit 1
fi
