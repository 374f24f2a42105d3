#!/usr/bin/env bash
# Measures the time from PlaySound to the moment the mixer hands the sound's
# first sample to SDL's audio driver (the disk driver, writing to /dev/null).
# A real device adds its own output buffer on top of this. Three cases: sounds
# in a run (the device open), after half a second of quiet (the device closed
# meanwhile) and after 3.5 s (SDL's audio stopped too). SDL_AUDIODRIVER=alsa
# AUDIODEV=null measures on ALSA's null device instead of the disk driver.
#   measure-sound-latency.sh [TRIALS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-media -G Ninja -DZB_BUILD_HOST=ON >/dev/null
cmake --build build-media -j2 --target sound_latency_probe >/dev/null
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null \
  build-media/tests/media/sound_latency_probe "${1:-200}" 2>/dev/null
