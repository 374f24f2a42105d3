// RIFF WAVE reading: the chunk walk bounded by the image, the PCM format
// checks, and decoding the samples to 16-bit stereo.
#include "platform/services/WaveFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zb {

namespace {

// Turns a wave image in memory into 16-bit stereo in two steps. ParseWave walks the chunks, has
// ReadFormat check the fmt chunk, and throws EInvalidWave for what cannot be played. Its result
// views the samples inside the image, which must stay alive until DecodeToStereo16 has copied them
// out and, where the rates differ, resampled them.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // id, size
constexpr std::size_t kPcmFormatBytes = 16;

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
  // Widened before shifting, since a top byte of 0x80 or more would overflow a signed int.
  return static_cast<std::uint32_t>(p[0]) | (std::uint32_t{p[1]} << 8) |
         (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
bool IsId(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

[[noreturn]] void Refuse(const std::string& why) {
  throw EInvalidWave("Invalid wave file: " + why);
}

TWaveFormat ReadFormat(std::span<const std::uint8_t> body) {
  if (body.size() < kPcmFormatBytes) Refuse("the fmt chunk is too short");
  const std::uint8_t* p = body.data();
  const std::uint16_t tag = Get16(p);
  if (tag != kFormatPcm) Refuse("format " + std::to_string(tag) + " is not uncompressed PCM");
  TWaveFormat f;
  f.Channels = Get16(p + 2);
  const std::uint32_t rate = Get32(p + 4);
  const int block_align = Get16(p + 12);
  f.BitsPerSample = Get16(p + 14);
  if (f.Channels != 1 && f.Channels != 2)
    Refuse(std::to_string(f.Channels) + " channels (1 or 2 are played)");
  if (f.BitsPerSample != 8 && f.BitsPerSample != 16)
    Refuse(std::to_string(f.BitsPerSample) + " bits a sample (8 or 16 are played)");
  // Compared unsigned, before the cast to int could make a huge rate negative.
  if (rate < static_cast<std::uint32_t>(kMinWaveRate) ||
      rate > static_cast<std::uint32_t>(kMaxWaveRate))
    Refuse("sample rate " + std::to_string(rate) + " is out of range");
  f.SampleRate = static_cast<int>(rate);
  // DecodeFrames assumes tightly packed frames, so 16-bit stereo must say 4 here.
  if (block_align != f.FrameBytes())
    Refuse("block align " + std::to_string(block_align) + " does not match the format");
  return f;
}

}  // namespace

TWaveSound ParseWave(std::span<const std::uint8_t> image) {
  if (image.size() < kRiffHeaderBytes || !IsId(image.data(), "RIFF")) Refuse("no RIFF header");
  if (!IsId(image.data() + 8, "WAVE")) Refuse("the RIFF form is not WAVE");
  // The chunks end where the RIFF size says or where the image ends, whichever is first.
  const std::uint64_t riff_end = std::uint64_t{Get32(image.data() + 4)} + 8;
  // A RIFF size of 36 in a 1000-byte image ends the walk at 44; the 64-bit sum cannot wrap.
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(riff_end, image.size()));

  bool have_format = false;
  TWaveFormat format;
  std::size_t pos = kRiffHeaderBytes;
  // A whole chunk header must fit before the end, which also keeps `available` from going below
  // zero.
  while (end >= kChunkHeaderBytes && pos <= end - kChunkHeaderBytes) {
    const std::uint8_t* head = image.data() + pos;
    const std::uint32_t size = Get32(head + 4);
    const std::size_t body = pos + kChunkHeaderBytes;
    const std::size_t available = end - body;
    if (IsId(head, "fmt ")) {
      if (size > available) Refuse("the fmt chunk runs past the end of the file");
      format = ReadFormat(image.subspan(body, size));
      have_format = true;
    } else if (IsId(head, "data")) {
      // The trimming below divides by the frame size, so the format must be known first.
      if (!have_format) Refuse("the data chunk comes before the fmt chunk");
      // Unlike a cut fmt chunk, cut data is still played, down to whole frames: 10 bytes of 16-bit
      // stereo give 8.
      std::size_t bytes = std::min<std::size_t>(size, available);
      bytes -= bytes % static_cast<std::size_t>(format.FrameBytes());
      return TWaveSound{format, image.subspan(body, bytes)};
    }
    // The next chunk starts after this one's body and its pad byte, if any.
    const std::uint64_t next = std::uint64_t{body} + size + (size & 1u);
    // A body at 20 with size 5 leads to 26; a position past the end stops the walk before it is
    // narrowed.
    if (next > end) break;
    pos = static_cast<std::size_t>(next);
  }
  Refuse(have_format ? "no data chunk" : "no fmt chunk");
}

namespace {

// The sound's own frames as 16-bit stereo.
std::vector<std::int16_t> DecodeFrames(const TWaveSound& sound) {
  const std::size_t frames = sound.Frames();
  const std::size_t channels = static_cast<std::size_t>(sound.Format.Channels);
  const bool eight_bit = sound.Format.BitsPerSample == 8;
  const std::uint8_t* p = sound.Samples.data();
  auto sample = [&](std::size_t i) -> std::int16_t {
    // Eight-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (eight_bit) return static_cast<std::int16_t>((p[i] - 128) * 256);
    return static_cast<std::int16_t>(Get16(p + 2 * i));
  };
  std::vector<std::int16_t> out(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    out[2 * f] = sample(f * channels);
    // In mono this is the left sample again; in stereo, frame 3 reads samples 6 and 7.
    out[2 * f + 1] = sample(f * channels + channels - 1);
  }
  return out;
}

// Stereo frames from `from` to `to` frames a second: output frame j lies at
// source position j * from / to, between two source frames.
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, int from, int to) {
  const std::uint64_t frames = in.size() / 2;
  // Rounded up, so 3 frames at half the rate give 2; the last output position still falls inside
  // the source.
  const std::uint64_t out_frames = (frames * static_cast<std::uint64_t>(to) + from - 1) / from;
  std::vector<std::int16_t> out(static_cast<std::size_t>(out_frames) * 2);
  for (std::uint64_t j = 0; j < out_frames; ++j) {
    const std::uint64_t at = j * static_cast<std::uint64_t>(from);
    const std::uint64_t i = at / static_cast<std::uint64_t>(to);
    const std::int64_t part = static_cast<std::int64_t>(at % static_cast<std::uint64_t>(to));
    // The last frame has no successor and is blended with itself.
    const std::uint64_t next = std::min(i + 1, frames - 1);
    for (std::uint64_t c = 0; c < 2; ++c) {
      const std::int64_t a = in[static_cast<std::size_t>(2 * i + c)];
      const std::int64_t b = in[static_cast<std::size_t>(2 * next + c)];
      // From 11025 to 44100, output frame 5 lies a quarter past source frame 1: between 100 and
      // 200 it gives 125. The product can exceed 32 bits.
      out[static_cast<std::size_t>(2 * j + c)] =
          static_cast<std::int16_t>(a + (b - a) * part / static_cast<std::int64_t>(to));
    }
  }
  return out;
}

}  // namespace

std::vector<std::int16_t> DecodeToStereo16(const TWaveSound& sound, int rate) {
  std::vector<std::int16_t> frames = DecodeFrames(sound);
  // Resample needs at least one frame, as it computes `frames - 1` unsigned.
  if (rate == sound.Format.SampleRate || frames.empty()) return frames;
  return Resample(frames, sound.Format.SampleRate, rate);
}

}  // namespace zb
