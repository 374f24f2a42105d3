#!/usr/bin/env bash
# What `cmake --install` puts under a staging directory with prefix /usr: the
# program alone in /usr/games and answering its options, the desktop entry and
# the AppStream listing accepted by their validators, the manual page rendering
# without warnings, and the icons in each size, enlarged by whole pixels.
#   staged-install.sh BUILD_DIR SOURCE_DIR WORK_DIR VERSION HOST(ON|OFF)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 source=$2 work=$3 version=$4 host=$5
need_tools cmake desktop-file-validate appstreamcli groff man gzip identify convert compare python3

stage=$work/staged
rm -rf "$stage"
mkdir -p "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/staged-install.log" 2>&1 ||
  die "cmake --install failed: $(cat "$work/staged-install.log")"
usr=$stage/usr

# ---- Which files: named after one application id, the program alone in /usr/games.
desktops=("$usr"/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] || die "not one desktop entry: ${desktops[*]}"
desktop=${desktops[0]}
id=$(basename "$desktop" .desktop)
[[ $id =~ ^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*){2,}$ ]] ||
  problem "the application id $id is not a reverse-DNS name in lower case"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ $icon =~ ^[a-z0-9_.-]+$ ]] || die "the desktop entry's icon '$icon' is not a theme icon name"
sizes=(32 48 64 96 128 256)
{
  [ "$host" = ON ] && echo usr/games/zorumi-block
  echo "usr/share/applications/$id.desktop"
  echo "usr/share/metainfo/$id.metainfo.xml"
  echo usr/share/man/man6/zorumi-block.6.gz
  for s in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${s}x$s/apps/$icon.png"; done
} | sort >"$work/staged-expected.txt"
(cd "$stage" && find . ! -type d | sed 's|^\./||' | sort) >"$work/staged-actual.txt"
diff -u "$work/staged-expected.txt" "$work/staged-actual.txt" >&2 ||
  problem "the installed files are not the expected ones (- expected, + installed)"

# ---- The program's options: one line each, usage on standard error for anything else.
if [ "$host" = ON ]; then
  usage='usage: zorumi-block [--scale N] [--record FILE] [--play FILE] [--help | --version]'
  # options ARGUMENTS STATUS OUTPUT ERRORS: the output's first line is OUTPUT
  options() {
    local out err rc
    # shellcheck disable=SC2086  # the arguments are split on purpose
    out=$(env -u DISPLAY "$usr/games/zorumi-block" $1 2>"$work/options.err")
    rc=$?
    err=$(cat "$work/options.err")
    [ "$rc" = "$2" ] && [ "${out%%$'\n'*}" = "$3" ] && [ "$err" = "$4" ] ||
      problem "zorumi-block $1: status $rc, output '$out', errors '$err'"
  }
  options --version 0 "zorumi-block $version" ""
  options --help 0 "$usage" ""
  options --fullscreen 2 "" "$usage"
  options "--scale 5" 2 "" "$usage"
  options "--help --version" 2 "" "$usage"
fi

# ---- The desktop entry.
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  problem "desktop-file-validate: $out"
grep -qx 'Name\[ja\]=ゾルミちゃんブロック' "$desktop" || problem "no Japanese name with the window's caption"
grep -qx 'Exec=zorumi-block' "$desktop" || problem "Exec is not the program"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || problem "the categories are not Game;ArcadeGame;"

# ---- The AppStream listing: valid, naming this id, this desktop entry and this version.
metainfo=$usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
  problem "appstreamcli validate: $out"
out=$(appstreamcli validate-tree --no-net "$stage" 2>&1) || problem "appstreamcli validate-tree: $out"
facts=$(python3 - "$metainfo" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.findtext("id"))
print(root.findtext("launchable[@type='desktop-id']"))
print(root.find("releases/release").get("version"))
PY
) || die "the listing cannot be read"
[ "$facts" = "$id"$'\n'"$id.desktop"$'\n'"$version" ] ||
  problem "the listing names id, desktop entry and newest release '${facts//$'\n'/, }', not '$id, $id.desktop, $version'"
# With a web address for them, the README's two screenshots join the listing.
shots=$work/with-screenshots.metainfo.xml
cmake -DIN="$source/packaging/zorumi-block.metainfo.xml.in" -DOUT="$shots" -DAPP_ID="$id" \
  -DSCREENSHOT_URL=https://example.org/zorumi-block/docs/ -P "$source/packaging/MakeMetainfo.cmake" ||
  die "the listing with screenshots cannot be made"
out=$(appstreamcli validate --no-net --pedantic "$shots" 2>&1) ||
  problem "appstreamcli validate (with screenshots): $out"
for name in $(sed -n 's|.*<image>https://example.org/zorumi-block/docs/\(.*\)</image>.*|\1|p' "$shots"); do
  [ -f "$source/docs/$name" ] || problem "the listing shows $name, which docs/ does not have"
done
[ "$(grep -c '<image>' "$shots")" -eq 2 ] || problem "the listing does not show two screenshots"

# ---- The manual page: gzip -9n (no name, no time stamp), no warnings, this version.
page=$usr/share/man/man6/zorumi-block.6.gz
read -r -a head <<<"$(od -An -tu1 -N8 "$page")"
[ "${head[0]}" = 31 ] && [ "${head[1]}" = 139 ] || problem "the manual page is not gzip-compressed"
[ $((head[3] & 8)) -eq 0 ] && [ "${head[4]}${head[5]}${head[6]}${head[7]}" = 0000 ] ||
  problem "the compressed manual page keeps a file name or time stamp"
gzip -dc "$page" >"$work/zorumi-block.6" || die "the manual page does not decompress"
out=$(groff -man -ww -z "$work/zorumi-block.6" 2>&1) && [ -z "$out" ] || problem "groff: $out"
for locale in C C.UTF-8; do
  out=$(LANG=$locale LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) &&
    [ -z "$out" ] || problem "man -l ($locale): $out"
done
grep -q "^\.TH ZORUMI-BLOCK 6 .*\"zorumi-block $version\"" "$work/zorumi-block.6" ||
  problem "the manual page's heading does not carry version $version"

# ---- Icons: each size square; 32 is the window icon pixel for pixel; the larger
# sizes repeat each of its pixels k by k; 48 is the 32 one with an 8-pixel
# transparent border.
theme=$usr/share/icons/hicolor
icon32=$theme/32x32/apps/$icon.png
for s in "${sizes[@]}"; do
  png=$theme/${s}x$s/apps/$icon.png
  [ -f "$png" ] || continue  # reported with the file list
  [ "$(identify -format '%w %h' "$png")" = "$s $s" ] || problem "$png is not $s by $s"
  if [ "$s" -eq 32 ]; then
    want=$source/assets/icon.ico
  elif [ $((s % 32)) -eq 0 ]; then
    want=$work/icon-$s.png
    convert "$icon32" -sample $((s / 32 * 100))% "PNG32:$want"
  else
    want=$work/icon-$s.png
    convert "$icon32" -background none -gravity center -extent "${s}x$s" "PNG32:$want"
  fi
  n=$(pixels_differing "$want" "$png")
  [ "$n" = 0 ] || problem "$s by $s icon: $n pixels differ from the window icon enlarged by whole pixels"
done
alpha=$(convert "$theme/48x48/apps/$icon.png" -format '%[fx:p{0,0}.a] %[fx:p{7,40}.a] %[fx:p{47,47}.a]' info:)
[ "$alpha" = "0 0 0" ] || problem "48 by 48 icon: the border is not transparent (opacity '$alpha')"

finish
