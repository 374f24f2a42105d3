// The game's millisecond tick counter on the page's monotonic clock (the
// browser's performance clock from the page's time origin), which also tells
// the page which tick the game read last, for frame pacing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/services/Services.h"

namespace zb {

class TPageClock final : public ITickCounter {
 public:
  // `now_ms`: the monotonic clock in milliseconds, fractions included.
  explicit TPageClock(std::function<double()> now_ms) : now_ms_(std::move(now_ms)) {}

  // Whole milliseconds of the clock, wrapping past 2 to the 32nd like the
  // desktop's tick counter.
  std::uint32_t GetTickCount() override;

  // The clock now, unwrapped, in microseconds.
  std::int64_t NowMicroseconds() const;

  // The unwrapped value of the last GetTickCount, and how many calls there have
  // been (so the page can tell whether a call read the clock).
  std::int64_t LastTickMilliseconds() const { return last_ms_; }
  std::uint64_t Reads() const { return reads_; }

 private:
  std::function<double()> now_ms_;
  std::int64_t last_ms_ = 0;
  std::uint64_t reads_ = 0;
};

}  // namespace zb
