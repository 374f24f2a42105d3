// Whether the pixel loops use the wide vectors: asked of the processor once.
#include "platform/graphics/WideLoops.h"

#include <atomic>

namespace zb {

namespace {

std::atomic<bool> wide_allowed{true};

}  // namespace

bool WidePixelLoopsAvailable() {
#ifdef ZB_WIDE_PIXEL_LOOPS
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

bool AllowWidePixelLoops(bool allow) {
  return wide_allowed.exchange(allow);
}

bool UseWidePixelLoops() {
  return WidePixelLoopsAvailable() && wide_allowed.load(std::memory_order_relaxed);
}

}  // namespace zb
