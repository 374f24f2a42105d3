// The tick counter from the page's clock: whole milliseconds, wrapped to 32 bits.
#include "platform/web/PageClock.h"

#include <cmath>

namespace zb {

std::uint32_t TPageClock::GetTickCount() {
  last_ms_ = static_cast<std::int64_t>(std::floor(now_ms_()));
  ++reads_;
  return static_cast<std::uint32_t>(last_ms_);
}

std::int64_t TPageClock::NowMicroseconds() const {
  return static_cast<std::int64_t>(std::floor(now_ms_() * 1000.0));
}

}  // namespace zb
