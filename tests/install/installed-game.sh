#!/usr/bin/env bash
# The package on the system, as a player gets it: installed with apt-get, the
# installed /usr/games/zorumi-block started on a private X server (Xvfb) shows
# its title picture, closes through its menu keys (Alt+G, X) with status 0, and
# the package is removed leaving none of its files. Needs root; skipped (77)
# otherwise, or when the package is installed already (it is left alone then).
# The game, the X server and the package are cleaned up on every way out.
#   installed-game.sh WORK_DIR SOURCE_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
work=$1 source=$2
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
need_tools apt-get dpkg dpkg-query man Xvfb xdotool xwininfo import convert flock timeout

debs=("$work"/package/zorumi-block_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "not one package in $work/package: ${debs[*]}"
deb=${debs[0]}

# One run at a time on this machine: another one would remove the package under us.
exec 9>"${TMPDIR:-/tmp}/zorumi-block-installed-game.lock"
flock -w 150 9 || die "another run of this check holds the lock"
installed() { [ "$(dpkg-query -W -f='${db:Status-Abbrev}' zorumi-block 2>/dev/null)" = "ii " ]; }
installed && skip "zorumi-block is installed on this system already; left as it is"

game='' xvfb='' ours=0
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  if [ "$ours" = 1 ] && installed; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=60 zorumi-block \
      >/dev/null 2>&1 || echo "could not remove zorumi-block again" >&2
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

apt() {
  DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -q -o DPkg::Lock::Timeout=60 >"$work/apt.log" 2>&1
}

# ---- Install.
ours=1
apt install "$deb" || die "apt-get install failed: $(tail -20 "$work/apt.log")"
installed || die "apt-get install did not install zorumi-block"
dpkg -L zorumi-block >"$work/installed-paths.txt" || die "dpkg -L knows no files"
files=()
while read -r path; do [ -d "$path" ] || files+=("$path"); done <"$work/installed-paths.txt"
echo "installed ${#files[@]} files"
[ -x /usr/games/zorumi-block ] || problem "no /usr/games/zorumi-block"
[ "$(man -w zorumi-block 2>&1)" = /usr/share/man/man6/zorumi-block.6.gz ] ||
  problem "man finds '$(man -w zorumi-block 2>&1)', not the installed page"
desktop=$(grep -x '/usr/share/applications/.*\.desktop' "$work/installed-paths.txt")
[ -f "$desktop" ] || die "the package brought no desktop entry"
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")

# ---- Start the installed game on a private X server and look at its title.
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
poll 10 test -s "$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(cat "$work/display")
export DISPLAY
SDL_AUDIODRIVER=dummy /usr/games/zorumi-block >"$work/game.log" 2>&1 &
game=$!
# The window found by the class the desktop entry names, so the desktop can tell
# the window belongs to the entry.
window=$(timeout 20 xdotool search --sync --class "^$class\$" | head -n 1)
[ -n "$window" ] || die "no window of class '$class' (game output: $(cat "$work/game.log"))"
geometry=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
top=$((y + height - 500))  # the 500-pixel client area sits below the menu bar

# Two points of the title picture: on a dog and on the ground; the picture file
# gives their colours, which must differ for the check to mean anything.
colour() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:; }
dog=$(colour "$source/assets/title.bmp" 120 110)
ground=$(colour "$source/assets/title.bmp" 20 250)
[ "$dog" != "$ground" ] || die "the title picture has one colour at both points ($dog)"
shows_title() {
  import -window root "$work/screen.png" 2>/dev/null || return 1
  [ "$(colour "$work/screen.png" $((x + 120)) $((top + 110)))" = "$dog" ] &&
    [ "$(colour "$work/screen.png" $((x + 20)) $((top + 250)))" = "$ground" ]
}
poll 15 shows_title || problem "the title does not show: $dog and $ground expected at client (120,110) and (20,250), window at $x,$y; screen in $work/screen.png"

# ---- Close it through the menu: Alt+G opens the Game menu, X is its exit command.
timeout 10 xdotool windowfocus --sync "$window" || problem "the window cannot take the focus"
xdotool key --window "$window" alt+g || problem "xdotool could not press Alt+G"
sleep 0.3
xdotool key --window "$window" x 2>/dev/null  # the window may be gone before the key's release
game_ended() { ! kill -0 "$game" 2>/dev/null; }
poll 10 game_ended || die "the game is still running after Alt+G, X"
wait "$game"
status=$?
game=''
[ "$status" -eq 0 ] || problem "the game ended with status $status: $(cat "$work/game.log")"
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
xvfb=''

# ---- Remove it: no file of the package stays.
apt remove zorumi-block || die "apt-get remove failed: $(tail -20 "$work/apt.log")"
ours=0
status=$(dpkg-query -W -f='${db:Status-Abbrev}' zorumi-block 2>/dev/null)
[ -z "$status" ] || [ "$status" = "un " ] || problem "after removal the package's state is '$status'"
for path in "${files[@]}"; do
  [ ! -e "$path" ] || problem "$path is still there after removal"
done

finish
