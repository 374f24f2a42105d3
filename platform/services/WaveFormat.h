// RIFF WAVE files held in memory: the reader that finds the PCM format and the
// sample bytes within the file's size, and the decoding to 16-bit stereo frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/components/Exceptions.h"

namespace zb {

// A wave file that is malformed or not uncompressed PCM the game can play.
class EInvalidWave : public Exception {
 public:
  using Exception::Exception;
};

struct TWaveFormat {
  int Channels = 0;       // 1 or 2, interleaved left first
  int BitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  int SampleRate = 0;     // frames a second
  int FrameBytes() const { return Channels * BitsPerSample / 8; }
};

// The sounds the reader takes: rates in this range, 8 or 16 bits, 1 or 2 channels.
constexpr int kMinWaveRate = 1000;
constexpr int kMaxWaveRate = 192000;

struct TWaveSound {
  TWaveFormat Format;
  // The sample bytes inside the parsed image: whole frames only.
  std::span<const std::uint8_t> Samples;
  std::size_t Frames() const {
    return Samples.size() / static_cast<std::size_t>(Format.FrameBytes());
  }
};

// Reads a complete RIFF WAVE image. Chunks are walked within the image (and
// within the RIFF size where that is smaller), odd sizes padded; "fmt " must come
// before "data"; other chunks ("fact", "LIST", ...) are skipped. A data chunk that
// claims more bytes than the image holds is cut to the bytes that are there, and
// a trailing partial frame is dropped. Raises EInvalidWave for anything else.
TWaveSound ParseWave(std::span<const std::uint8_t> image);

// The sound as interleaved signed 16-bit stereo frames at `rate` frames a second:
// 8-bit samples are centred and scaled by 256, a mono sample goes to both
// channels, and another rate is reached by linear interpolation (the game's own
// sounds are at the device's rate and pass unchanged). `rate` lies within
// kMinWaveRate to kMaxWaveRate.
std::vector<std::int16_t> DecodeToStereo16(const TWaveSound& sound, int rate);

}  // namespace zb
