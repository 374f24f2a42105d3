#!/usr/bin/env bash
# Builds the game for web browsers with the web toolchain (Debian's emscripten):
# the page in build-web/site/ (index.html, its scripts, its WebAssembly, its
# manifest, icons and service worker; any static server serves it) and the replay tool for node, build-web/zorumi-replay.js.
# Installs the toolchain first where it is missing. libjpeg-turbo is built from
# Debian's source package of the very version the desktop build links, once
# per build folder.
#   build-web.sh [BUILD_DIR]      (default build-web)
# ZB_HOST_PACK=PATH, ZB_HOST_ICONS=PATH: a native zorumi-pack and zorumi-icons
# to use instead of building them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

./scripts/install-deps.sh web

# emcc's optimizer wants Debian's acorn, which the image's own node does not see.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)

# ---- libjpeg-turbo for the web, from Debian's source package -----------------
jpeg=$out/libjpeg-turbo
if [ ! -f "$jpeg/lib/libjpeg.a" ]; then
  echo "== libjpeg-turbo for the web (once per build folder)"
  rm -rf "$jpeg"
  mkdir -p "$jpeg"/apt/lists/partial "$jpeg"/apt/cache/archives/partial "$jpeg"/apt/sources \
           "$jpeg"/download "$jpeg"/include "$jpeg"/lib
  apt_dir=$(cd "$jpeg/apt" && pwd)
  # Source entries for the Debian archives apt already uses: derived from apt's
  # own index targets, kept in a private apt state that leaves the system's alone.
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
      'Created-By: Packages' 'Origin: Debian' | sort -u | sed 's/^/deb-src /' \
      > "$apt_dir/sources/debian-src.list"
  if [ ! -s "$apt_dir/sources/debian-src.list" ]; then
    echo "build-web: apt knows no Debian archive to take libjpeg-turbo's source from" >&2
    exit 1
  fi
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
            -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" -q update
  # The version the desktop build decodes with, so that both give the same pixels.
  version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
  (cd "$jpeg/download" && apt-get "${apt_opts[@]}" -q source --download-only "libjpeg-turbo=$version")
  # apt checked every file against the archive's signed index; unpacking applies Debian's patches.
  dpkg-source -x "$jpeg"/download/libjpeg-turbo_*.dsc "$jpeg/src" > "$jpeg/unpack.log" 2>&1
  emcmake cmake -S "$jpeg/src" -B "$jpeg/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node;--no-experimental-fetch" > "$jpeg/configure.log"
  cmake --build "$jpeg/build" -j "$jobs" --target jpeg-static > "$jpeg/build.log"
  cp "$jpeg"/src/{jpeglib.h,jmorecfg.h,jerror.h} "$jpeg/build/jconfig.h" "$jpeg/include/"
  cp "$jpeg/build/libjpeg.a" "$jpeg/lib/"
fi
jpeg_abs=$(cd "$jpeg" && pwd)

# ---- The packer and the icon tool, built natively: they run on this machine --
# ZB_HOST_PACK and ZB_HOST_ICONS may name a native zorumi-pack and zorumi-icons
# already built from this tree; what is not named is built here.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
host=$out/host
host_targets=()
if [ -n "${ZB_HOST_PACK:-}" ] && [ -x "$ZB_HOST_PACK" ]; then
  pack=$(absolute "$ZB_HOST_PACK")
else
  host_targets+=(zorumi-pack)
  pack=""
fi
if [ -n "${ZB_HOST_ICONS:-}" ] && [ -x "$ZB_HOST_ICONS" ]; then
  icons=$(absolute "$ZB_HOST_ICONS")
else
  host_targets+=(zorumi-icons)
  icons=""
fi
if [ ${#host_targets[@]} -gt 0 ]; then
  echo "== ${host_targets[*]} for this machine"
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_HOST=OFF \
    -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF > "$out/host-configure.log" ||
    { cat "$out/host-configure.log" >&2; exit 1; }
  cmake --build "$host" -j "$jobs" --target "${host_targets[@]}"
  [ -n "$pack" ] || pack=$(absolute "$host/zorumi-pack")
  [ -n "$icons" ] || icons=$(absolute "$host/zorumi-icons")
fi

# ---- The page and the node replay tool ---------------------------------------
echo "== the page and the node replay tool"
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_HOST_PACK="$pack" \
  -DZB_HOST_ICONS="$icons" \
  -DJPEG_INCLUDE_DIR="$jpeg_abs/include" -DJPEG_LIBRARY="$jpeg_abs/lib/libjpeg.a" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node;--no-experimental-fetch" > "$out/configure.log" ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "$jobs" --target zorumi-site zorumi-replay
echo "build-web: the page is in $out/site/, the replay tool is $out/zorumi-replay.js"
