// The steady clock in milliseconds and microseconds.
#include "platform/host/MonotonicClock.h"

#include <chrono>

namespace zb {

namespace {

template <class Unit>
std::int64_t Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::int64_t>(std::chrono::duration_cast<Unit>(since).count());
}

}  // namespace

std::int64_t TMonotonicClock::NowMilliseconds() {
  return Now<std::chrono::milliseconds>();
}

std::int64_t TMonotonicClock::NowMicroseconds() {
  return Now<std::chrono::microseconds>();
}

std::uint32_t TMonotonicClock::GetTickCount() {
  last_ms_ = NowMilliseconds();
  ++reads_;
  return static_cast<std::uint32_t>(last_ms_);  // keeps the low 32 bits: wraps as the game expects
}

}  // namespace zb
