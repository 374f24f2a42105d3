// CLOCK_MONOTONIC in milliseconds and microseconds.
#include "platform/fltk/MonotonicClock.h"

#include <ctime>

namespace zb {

namespace {
timespec Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts;
}
}  // namespace

std::int64_t TMonotonicClock::NowMilliseconds() {
  const timespec ts = Now();
  return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t TMonotonicClock::NowMicroseconds() {
  const timespec ts = Now();
  return std::int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

std::uint32_t TMonotonicClock::GetTickCount() {
  last_ms_ = NowMilliseconds();
  ++reads_;
  return static_cast<std::uint32_t>(last_ms_);  // keeps the low 32 bits: wraps as the game expects
}

}  // namespace zb
