// libFuzzer target for the wave reader: any bytes are parsed within their size,
// and what the reader accepts is decoded to 16-bit stereo at the game's rate.
#include <cstddef>
#include <cstdint>

#include "platform/services/WaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const zb::TWaveSound sound = zb::ParseWave({data, size});
    // The samples lie inside the input, in whole frames.
    const std::uint8_t* first = sound.Samples.data();
    if (!sound.Samples.empty() && (first < data || first + sound.Samples.size() > data + size))
      __builtin_trap();
    if (sound.Samples.size() % static_cast<std::size_t>(sound.Format.FrameBytes()) != 0)
      __builtin_trap();
    const auto stereo = zb::DecodeToStereo16(sound, 22050);
    // Resampling makes about rate-ratio times as many frames, never more.
    const std::uint64_t most =
        (std::uint64_t{sound.Frames()} * 22050 + sound.Format.SampleRate - 1) /
        static_cast<std::uint64_t>(sound.Format.SampleRate);
    if (stereo.size() != 2 * most) __builtin_trap();
  } catch (const zb::EInvalidWave&) {
  }
  return 0;
}
