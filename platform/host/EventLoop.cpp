// Event dispatch, idle calls paced by the frame clock, presentation after each.
#include "platform/host/EventLoop.h"

#include <cinttypes>
#include <utility>

namespace zb {

TEventLoop::TEventLoop(IGameInput& input, IHostWindow& window, const TCanvas& canvas,
                       TMonotonicClock& clock, std::uint32_t frame_period_ms)
    : input_(input), window_(window), canvas_(canvas), clock_(clock), pacer_(frame_period_ms) {}

TEventLoop::~TEventLoop() {
  if (frame_log_ != nullptr) std::fclose(frame_log_);
}

bool TEventLoop::LogFramesTo(const std::string& path) {
  if (frame_log_ != nullptr) std::fclose(frame_log_);
  frame_log_ = std::fopen(path.c_str(), "w");
  return frame_log_ != nullptr;
}

void TEventLoop::Run() {
  window_.ShowWindow();
  std::optional<std::int64_t> poll_us;
  while (!window_.CloseRequested()) {
    std::optional<std::int64_t> wait = wait_us_;
    if (poll_us && (!wait || *poll_us < *wait)) wait = poll_us;
    window_.WaitForEvents(wait);
    if (poll_inputs_) poll_us = poll_inputs_();
    window_.Present();
    if (!window_.WindowOpen()) break;
    if (after_first_paint_ && window_.Painted()) {
      std::exchange(after_first_paint_, nullptr)();
    }
    IdleOnce();
  }
  window_.HideWindow();
}

void TEventLoop::IdleOnce() {
  const std::uint64_t reads = clock_.Reads();
  const std::int64_t start_us = TMonotonicClock::NowMicroseconds();
  const std::uint64_t writes = canvas_.Writes();
  const bool done = input_.Idle();
  const bool drew = canvas_.Writes() != writes;
  window_.Present();  // a frame goes to the screen at once, not after the wait
  // Buffered: the file is written a few kilobytes at a time, not each frame.
  if (drew && frame_log_ != nullptr) std::fprintf(frame_log_, "%" PRId64 "\n", start_us);
  std::optional<std::int64_t> tick;
  if (clock_.Reads() != reads) tick = clock_.LastTickMilliseconds();
  wait_us_ = pacer_.AfterIdle(done, drew, tick, TMonotonicClock::NowMicroseconds());
  if (after_each_idle_) after_each_idle_();
}

}  // namespace zb
