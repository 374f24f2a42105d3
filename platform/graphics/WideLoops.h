// The pixel loops' choice of vector width: 256-bit integer vectors (AVX2),
// which most x86-64 processors of the last decade have, where the processor
// has them and they are allowed; the loops every processor runs otherwise.
// Both ways write the same pixels and record the same changes.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZB_WIDE_PIXEL_LOOPS 1
#include <immintrin.h>
// Marks a function compiled for the wide vectors: call it only when
// UseWidePixelLoops() says so.
#define ZB_WIDE_LOOP [[gnu::target("avx2")]]
#endif

namespace zb {

// Whether the processor has the wide vectors.
bool WidePixelLoopsAvailable();
// Lets the pixel loops use them where the processor has them (the default) or
// not, for tests to run both ways. Returns the previous setting.
bool AllowWidePixelLoops(bool allow);
// Whether the pixel loops use them now.
bool UseWidePixelLoops();

}  // namespace zb
