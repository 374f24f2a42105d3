#!/bin/sh
# Runs the rule checks of the asset generator against broken pictures and sounds.
set -u
repo=${1:?usage: rules_test.sh REPO}
. "$(dirname "$0")/python_env.sh"
exec "$PY" -B "$(dirname "$0")/rules_test.py" "$repo"
