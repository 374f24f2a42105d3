#!/usr/bin/env bash
# The Debian package that CPack builds from the install rules: its file name,
# its contents (the same files as a staged install, owned by root, the program
# executable and stripped) and its control fields (games section, this version,
# the shared libraries' packages as dependencies, the Japanese font recommended).
# Leaves the package in WORK_DIR/package for installed-game.sh.
#   debian-package.sh BUILD_DIR WORK_DIR VERSION
set -uo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 work=$2 version=$3
need_tools cmake cpack dpkg dpkg-deb dpkg-shlibdeps file

out=$work/package
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$work/cpack.log" 2>&1 || die "cpack failed: $(cat "$work/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$out/zorumi-block_${version}_$arch.deb
[ -f "$deb" ] || die "no $(basename "$deb") in $out: $(ls "$out")"
echo "package: $deb"

# ---- Contents: what a staged install holds, nothing more.
stage=$work/package-stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null || die "cmake --install failed"
(cd "$stage" && find . ! -type d | sort) >"$work/package-expected.txt"
dpkg-deb -c "$deb" >"$work/package-contents.txt" || die "dpkg-deb -c cannot list the package"
awk '$1 !~ /^d/ {print $6}' "$work/package-contents.txt" | sort >"$work/package-files.txt"
diff -u "$work/package-expected.txt" "$work/package-files.txt" >&2 ||
  problem "the package's files differ from a staged install (- install, + package)"
awk '$2 != "root/root" {print}' "$work/package-contents.txt" | grep . >&2 &&
  problem "entries not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/games/zorumi-block$' "$work/package-contents.txt" ||
  problem "/usr/games/zorumi-block is not an executable file"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/zorumi-block >"$work/packaged-program" ||
  die "the program cannot be taken from the package"
file "$work/packaged-program" | grep -q ', stripped' || problem "the packaged program is not stripped"

# ---- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorumi-block ] || problem "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || problem "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || problem "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || problem "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || problem "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] || problem "no long description: $description"
awk 'length > 79 {exit 1}' <<<"$description" || problem "description lines longer than 79 characters"
# The package names in a relation field, without versions or alternatives' bars.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep .; }
names Depends >"$work/depends.txt"
echo "Depends: $(field Depends)"
for want in 'libfltk1\.3' 'libsdl2-[0-9.-]*' 'libjpeg62-turbo'; do
  grep -qx "$want" "$work/depends.txt" || problem "Depends has no ${want//\\/} package"
done
names Recommends | grep -qx fonts-ipafont-gothic || problem "Recommends: $(field Recommends)"

finish
