#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
#   install-deps.sh        everything: build, tests, end-to-end tests, fuzzing, packaging,
#                          the web build and its browser tests (with their npm packages)
#   install-deps.sh play   what building and playing the game needs
#   install-deps.sh web    what building the web page needs (scripts/build-web.sh)
#   install-deps.sh windows  what building the Windows program needs (scripts/build-windows.sh)
#                          and running it under Wine in the tests
set -euo pipefail
cd "$(dirname "$0")/.."

# libxext-dev: the X shared-memory extension, for uploading the playfield.
build=(g++ cmake ninja-build pkg-config libfltk1.3-dev libsdl2-dev libjpeg-dev
       libfontconfig-dev libxext-dev fonts-ipafont-gothic)
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
       fontconfig xvfb xauth xdotool x11-utils x11-apps imagemagick sox libjpeg-turbo-progs openbox
       python3 python3-pil python3-numpy fonts-dejavu-core desktop-file-utils appstream dpkg-dev
       file man-db)
# The web toolchain, what unpacking and building libjpeg-turbo's Debian source
# needs, and the native compiler and libjpeg for the stored form's packer; the
# browser for the page's tests.
web=(emscripten cmake ninja-build dpkg-dev g++ libjpeg-dev)
web_tests=(chromium)
# The 64-bit Windows cross toolchain (its -posix compilers, with binutils and
# the Windows headers and libraries), nasm for libjpeg-turbo's SIMD code, what
# unpacking SDL2's and libjpeg-turbo's Debian sources needs, the native
# compiler, libjpeg and SDL2 whose versions the Windows build takes (libjpeg
# also for the stored form's packer); Wine, Xvfb and xdotool for the tests
# under Wine, and the IPA font their Wine prefix draws the menus with.
windows=(g++-mingw-w64-x86-64-posix nasm cmake ninja-build dpkg-dev g++ libjpeg-dev libsdl2-dev)
windows_tests=(wine wine64 fonts-ipafont-gothic xvfb xauth xdotool x11-utils)

case "${1:-all}" in
  play) want=("${build[@]}") ;;
  web) want=("${web[@]}") ;;
  windows) want=("${windows[@]}") ;;
  *) want=("${build[@]}" "${tests[@]}" "${web[@]}" "${web_tests[@]}" "${windows[@]}"
           "${windows_tests[@]}") ;;
esac

# The browser tests' npm packages, exactly as locked (no browser download: the
# tests drive Debian's Chromium).
install_npm_packages() {
  case "${1:-all}" in play | web | windows) return ;; esac
  if [ -f tests/web/node_modules/.package-lock.json ] &&
     [ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
    return
  fi
  echo "install-deps: installing the browser tests' npm packages"
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages "${1:-all}"
  echo "install-deps: everything is installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
install_npm_packages "${1:-all}"
