// How long the event loop may wait for events before the idle handler can
// matter again: the game steps a frame once its 12 ms have passed, so the loop
// sleeps until then instead of calling the handler over and over.
#pragma once

#include <cstdint>
#include <optional>

namespace zb {

class TFramePacer {
 public:
  // How long to wait when the handler wants to be called again but drew nothing
  // although its frame was due: a short slice, so that a handler that paces
  // itself differently still runs often, but the loop never spins.
  static constexpr std::int64_t kRetryMicroseconds = 1000;

  // `period_ms`: the game's frame period, a hint; with 0 a handler that is not
  // done is called again after every retry slice.
  explicit TFramePacer(std::uint32_t period_ms) : period_us_(std::int64_t{period_ms} * 1000) {}

  // After one call of the idle handler. `done`: its flag; `drew`: whether it
  // changed the window; `tick_ms`: the tick the handler read during the call,
  // on the host's millisecond clock, if it read one; `now_us`: the time now, on
  // the same clock in microseconds. Returns how many microseconds the loop may
  // wait for events before calling the handler again, or nothing when it need
  // not be called until an event has arrived.
  std::optional<std::int64_t> AfterIdle(bool done, bool drew, std::optional<std::int64_t> tick_ms,
                                        std::int64_t now_us);

 private:
  std::int64_t period_us_;
  std::int64_t due_us_ = 0;  // when the next frame can run
};

}  // namespace zb
