#!/usr/bin/env bash
# Builds the game for 64-bit Windows with Debian's mingw-w64 cross compilers:
# build-windows/zorumi-block.exe, zorumi-replay.exe and zorumi-form.exe, each
# self-contained (SDL2 and libjpeg-turbo linked in statically, no compiler
# runtime beside it), and build-windows/zorumi-block-VERSION-windows-x64.zip
# for players. Installs what is missing first. SDL2 and libjpeg-turbo are built
# from Debian's source packages of the very versions the Linux build links,
# once per build folder.
#   build-windows.sh [BUILD_DIR]      (default build-windows)
# ZB_HOST_TOOLS=DIR: a native build holding zorumi-pack and zorumi-icons to use
# instead of building them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
toolchain=$(pwd)/cmake/mingw-w64.cmake

./scripts/install-deps.sh windows
mkdir -p "$out"
out_abs=$(cd "$out" && pwd)
deps=$out_abs/deps
licenses=$deps/licenses  # for the zip (SDL2 installs its own under share/)

# ---- SDL2 and libjpeg-turbo for Windows, from Debian's source packages ------
# The versions the Linux build links; a library is built again only when its
# version changes.
sdl_version=$(dpkg-query -W -f='${source:Version}' libsdl2-2.0-0)
jpeg_version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
built() { [ -f "$deps/stamps/$1" ] && [ "$(cat "$deps/stamps/$1")" = "$2" ]; }
if ! built libsdl2 "$sdl_version" || ! built libjpeg-turbo "$jpeg_version"; then
  echo "== SDL2 $sdl_version and libjpeg-turbo $jpeg_version for Windows (once per build folder)"
  rm -rf "$deps" "$out/sources" "$out/sdl2" "$out/libjpeg-turbo"
  mkdir -p "$deps/stamps" "$deps/include" "$deps/lib" "$licenses"
  scripts/fetch-debian-source.sh "$out/sources" "libsdl2=$sdl_version" \
    "libjpeg-turbo=$jpeg_version"
  log() { echo "$out/$1/$2.log"; }

  # SDL2: sound and game controllers are what the game uses; the video
  # subsystem stays for the joystick drivers' helper window.
  mkdir -p "$out/sdl2"
  cmake -S "$out/sources/libsdl2" -B "$out/sdl2/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF -DSDL_RENDER=OFF -DSDL_RENDER_D3D=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF \
    -Wno-dev > "$(log sdl2 configure)" 2>&1 || { cat "$(log sdl2 configure)" >&2; exit 1; }
  cmake --build "$out/sdl2/build" -j "$jobs" > "$(log sdl2 build)" 2>&1 ||
    { tail -50 "$(log sdl2 build)" >&2; exit 1; }
  cmake --install "$out/sdl2/build" > "$(log sdl2 install)"
  cp "$out/sources/libsdl2/LICENSE.txt" "$licenses/SDL2.txt"

  # libjpeg-turbo with its SIMD code, as Debian builds it.
  mkdir -p "$out/libjpeg-turbo"
  cmake -S "$out/sources/libjpeg-turbo" -B "$out/libjpeg-turbo/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -Wno-dev > "$(log libjpeg-turbo configure)" 2>&1 ||
    { cat "$(log libjpeg-turbo configure)" >&2; exit 1; }
  cmake --build "$out/libjpeg-turbo/build" -j "$jobs" --target jpeg-static \
    > "$(log libjpeg-turbo build)" 2>&1 || { tail -50 "$(log libjpeg-turbo build)" >&2; exit 1; }
  cp "$out"/sources/libjpeg-turbo/{jpeglib.h,jmorecfg.h,jerror.h} \
     "$out/libjpeg-turbo/build/jconfig.h" "$deps/include/"
  cp "$out/libjpeg-turbo/build/libjpeg.a" "$deps/lib/"
  cp "$out/sources/libjpeg-turbo/LICENSE.md" "$licenses/libjpeg-turbo.md"
  cp "$out/sources/libjpeg-turbo/README.ijg" "$licenses/libjpeg-turbo-README.ijg.txt"

  # The compiler's runtime linked in: the C runtime and threads of mingw-w64,
  # GCC's C++ library and support code, as Debian states their licences.
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licenses/mingw-w64-runtime.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licenses/gcc-runtime.txt"

  rm -rf "$out/sources"
  echo "$sdl_version" > "$deps/stamps/libsdl2"
  echo "$jpeg_version" > "$deps/stamps/libjpeg-turbo"
fi

# ---- The packer and the icon tool, built natively: they run on this machine --
if [ -n "${ZB_HOST_TOOLS:-}" ] && [ -x "$ZB_HOST_TOOLS/zorumi-pack" ] &&
   [ -x "$ZB_HOST_TOOLS/zorumi-icons" ]; then
  tools=$(cd "$ZB_HOST_TOOLS" && pwd)
else
  echo "== the stored form's packer and the icon tool for this machine"
  host=$out/host
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_HOST=OFF \
    -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF > "$out/host-configure.log" ||
    { cat "$out/host-configure.log" >&2; exit 1; }
  cmake --build "$host" -j "$jobs" --target zorumi-pack zorumi-icons
  tools=$(cd "$host" && pwd)
fi

# ---- The programs and the zip -------------------------------------------------
echo "== the Windows programs"
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DZB_WINDOWS_DEPS="$deps" \
  -DZB_HOST_PACK="$tools/zorumi-pack" -DZB_HOST_ICONS="$tools/zorumi-icons" \
  -DZB_WINDOWS_LICENSES="$licenses" > "$out/configure.log" ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j "$jobs" --target zorumi-block zorumi-replay zorumi-form zorumi-zip
echo "build-windows: the programs and the zip are in $out/"
