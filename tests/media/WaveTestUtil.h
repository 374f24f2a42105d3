// Helpers of the sound tests: wave files built chunk by chunk and known sample
// patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace zb::test {

// One chunk: id, size (the body's unless `size` says otherwise), body, pad byte.
inline Bytes Chunk(const std::string& id, const Bytes& body, std::int64_t size = -1) {
  Bytes b(id.begin(), id.end());
  Put32(b, static_cast<std::uint32_t>(size < 0 ? static_cast<std::int64_t>(body.size()) : size));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) b.push_back(0);
  return b;
}

struct FmtFields {
  int tag = 1;
  int channels = 1;
  std::uint32_t rate = 22050;
  int bits = 16;
  int block_align = -1;  // -1: channels * bits / 8
};

inline Bytes FmtChunk(const FmtFields& f) {
  const int align = f.block_align < 0 ? f.channels * f.bits / 8 : f.block_align;
  Bytes body;
  Put16(body, static_cast<std::uint32_t>(f.tag));
  Put16(body, static_cast<std::uint32_t>(f.channels));
  Put32(body, f.rate);
  Put32(body, f.rate * static_cast<std::uint32_t>(align));
  Put16(body, static_cast<std::uint32_t>(align));
  Put16(body, static_cast<std::uint32_t>(f.bits));
  return Chunk("fmt ", body);
}

// "RIFF", the size of what follows (unless given), "WAVE", the chunks.
inline Bytes Riff(const std::vector<Bytes>& chunks, std::int64_t size = -1) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  Put32(b, static_cast<std::uint32_t>(size < 0 ? static_cast<std::int64_t>(body.size()) : size));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// 16-bit samples as little-endian bytes.
inline Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

// A complete 16-bit PCM file of interleaved `samples`.
inline Bytes Wave16(const std::vector<std::int16_t>& samples, int channels, std::uint32_t rate) {
  return Riff({FmtChunk({1, channels, rate, 16}), Chunk("data", Pcm16(samples))});
}

// A pattern no sample of which is 0, so a sound stands out from silence.
inline std::vector<std::int16_t> Pattern(std::size_t count, int base, int span) {
  std::vector<std::int16_t> s(count);
  for (std::size_t i = 0; i < count; ++i)
    s[i] = static_cast<std::int16_t>(base + static_cast<int>(i % static_cast<std::size_t>(span)));
  return s;
}

}  // namespace zb::test
