// The game's millisecond tick counter on the system's steady (monotonic)
// clock, which also tells the host which tick the game read last (for frame
// pacing).
#pragma once

#include <cstdint>

#include "platform/services/Services.h"

namespace zb {

class TMonotonicClock final : public ITickCounter {
 public:
  // Milliseconds of the monotonic clock, wrapping past 2 to the 32nd.
  std::uint32_t GetTickCount() override;

  // The monotonic clock, unwrapped.
  static std::int64_t NowMilliseconds();
  static std::int64_t NowMicroseconds();

  // The unwrapped value of the last GetTickCount, and how many calls there have
  // been (so the host can tell whether a call read the clock).
  std::int64_t LastTickMilliseconds() const { return last_ms_; }
  std::uint64_t Reads() const { return reads_; }

 private:
  std::int64_t last_ms_ = 0;
  std::uint64_t reads_ = 0;
};

}  // namespace zb
