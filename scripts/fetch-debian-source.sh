#!/usr/bin/env bash
# Fetches and unpacks Debian source packages of exact versions, checked against
# the archive's signed index, with a private apt state that leaves the system's
# own alone. The source entries are derived at run time from the Debian
# archives apt already uses, so no archive host is written here.
#   fetch-debian-source.sh DIR SOURCE_PACKAGE=VERSION...
# Leaves each package unpacked (Debian's patches applied) in DIR/SOURCE_PACKAGE.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: fetch-debian-source.sh DIR SOURCE_PACKAGE=VERSION..." >&2
  exit 2
fi
dir=$1
shift

work=$dir/fetch
rm -rf "$work"
mkdir -p "$work"/apt/lists/partial "$work"/apt/cache/archives/partial "$work"/apt/sources
apt_dir=$(cd "$work/apt" && pwd)
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Created-By: Packages' 'Origin: Debian' | sort -u | sed 's/^/deb-src /' \
    > "$apt_dir/sources/debian-src.list"
if [ ! -s "$apt_dir/sources/debian-src.list" ]; then
  echo "fetch-debian-source: apt knows no Debian archive to take sources from" >&2
  exit 1
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
apt-get "${apt_opts[@]}" -q update > "$work/apt-update.log" 2>&1 ||
  { cat "$work/apt-update.log" >&2; exit 1; }

for wanted in "$@"; do
  package=${wanted%%=*}
  download=$work/$package
  mkdir -p "$download"
  # apt checks every downloaded file against the archive's signed index and
  # refuses any that does not match.
  (cd "$download" && apt-get "${apt_opts[@]}" -q source --download-only "$wanted") \
    > "$work/$package-source.log" 2>&1 || { cat "$work/$package-source.log" >&2; exit 1; }
  # Unpacking checks the files against the .dsc again and applies Debian's patches.
  rm -rf "${dir:?}/$package"
  dpkg-source -x "$download/${package}"_*.dsc "$dir/$package" > "$work/$package-unpack.log" 2>&1 ||
    { cat "$work/$package-unpack.log" >&2; exit 1; }
  rm -f "$dir/${package}"_*.orig.tar.*  # links dpkg-source leaves beside the tree
done
rm -rf "$work"
