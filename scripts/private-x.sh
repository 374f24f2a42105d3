# shellcheck shell=bash
# Sourced by the measurement scripts: a private X server, the program's
# window on it, and the play they measure.

# start_work: a work folder in `work`, removed when the script ends, and the
# processes the script adds to `pids`, ended then. A script that defines
# keep_work has it called between the two, to keep what it wants of the folder.
start_work() {
  work=$(mktemp -d)
  pids=()
  trap end_work EXIT
}
end_work() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if declare -F keep_work >/dev/null; then keep_work; fi
  rm -rf "$work"
}

# start_private_x NAME WORK WIDTH HEIGHT: starts Xvfb on a display it picks
# itself (it writes the number to a file in WORK), exports DISPLAY and leaves
# the server's process in `x_server`; NAME begins the error if it does not start.
start_private_x() {
  local name=$1 work=$2 width=$3 height=$4 fd
  exec {fd}> "$work/display"
  Xvfb -displayfd "$fd" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 2>/dev/null &
  # shellcheck disable=SC2034 # read by the scripts that source this file
  x_server=$!
  exec {fd}>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
  [ "$DISPLAY" != ":" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
}

# find_window NAME TRIES PAUSE: the first window of class zorumi-block, in
# `window`, looked for up to TRIES times PAUSE seconds apart.
find_window() {
  local name=$1 tries=$2 pause=$3
  window=""
  for _ in $(seq "$tries"); do
    window=$(xdotool search --class zorumi-block 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && return
    sleep "$pause"
  done
  echo "$name: the window did not appear" >&2
  exit 1
}

# play_arrows WINDOW SECONDS: one xdotool process drives the whole play (its
# own sleeps between steps), so that starting helper processes does not
# disturb the timing: the left arrow held, and each second the held arrow
# changes sides and F9 starts a new game if the last one was lost.
play_arrows() {
  local window=$1 seconds=$2 held=Left next
  local steps=(keydown Left)
  for _ in $(seq "$seconds"); do
    if [ "$held" = Left ]; then next=Right; else next=Left; fi
    steps+=(sleep 1 keyup "$held" keydown "$next" key --window "$window" F9)
    held=$next
  done
  steps+=(keyup "$held")
  xdotool "${steps[@]}"
}
