// The wait between idle calls: until the next frame is due, never a busy spin.
#include "platform/host/FramePacer.h"

namespace zb {

std::optional<std::int64_t> TFramePacer::AfterIdle(bool done, bool drew,
                                                   std::optional<std::int64_t> tick_ms,
                                                   std::int64_t now_us) {
  if (done) return std::nullopt;
  if (drew) {
    // A frame ran. The game counts whole ticks: its next frame runs once the
    // clock reaches the tick it read plus the period, not a period from now.
    const std::int64_t frame_us = tick_ms ? *tick_ms * 1000 : now_us;
    due_us_ = frame_us + period_us_;
  }
  if (now_us < due_us_) return due_us_ - now_us;
  return kRetryMicroseconds;
}

}  // namespace zb
