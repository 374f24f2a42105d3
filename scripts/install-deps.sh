#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
#   install-deps.sh        everything: build, tests, end-to-end tests, fuzzing, packaging
#   install-deps.sh play   what building and playing the game needs
set -euo pipefail

build=(g++ cmake ninja-build pkg-config libfltk1.3-dev libsdl2-dev libjpeg-dev
       libfontconfig-dev fonts-ipafont-gothic)
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
       fontconfig xvfb xauth xdotool x11-utils x11-apps imagemagick sox libjpeg-turbo-progs openbox
       python3 python3-pil python3-numpy fonts-dejavu-core desktop-file-utils appstream dpkg-dev
       file man-db)

want=("${build[@]}")
if [ "${1:-all}" != play ]; then want+=("${tests[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
