// Four pixels in a vector register, for the loops that fill, copy, compare
// and enlarge pixel rows.
#pragma once

#include <cstdint>
#include <cstring>

namespace zb {

// Four 32-bit pixels in a vector register where the processor has them (every
// x86-64 one does), plain operations on each lane otherwise. The pixel loops
// stay at this width on purpose: a frame runs for a few microseconds after
// the program has slept for twelve milliseconds, and a processor that has let
// the upper half of its wider vector units go idle meanwhile runs the wider
// instructions slowly for longer than the whole frame takes.
using TPixels4 = std::uint32_t __attribute__((vector_size(16)));

// The four pixels from `p`, which need not be aligned.
inline TPixels4 Load4(const std::uint32_t* p) {
  TPixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store4(std::uint32_t* p, TPixels4 v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace zb
