// Event dispatch, idle calls paced by the frame clock, presentation after each.
#include "platform/host/EventLoop.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace zb {

TEventLoop::TEventLoop(IGameInput& input, IHostWindow& window, const TCanvas& canvas,
                       TMonotonicClock& clock, std::uint32_t frame_period_ms)
    : input_(input), window_(window), canvas_(canvas), clock_(clock), pacer_(frame_period_ms) {}

TEventLoop::~TEventLoop() {
  CloseFrameLog();
}

bool TEventLoop::LogFramesTo(const std::string& path) {
  CloseFrameLog();
  frame_log_ = std::fopen(path.c_str(), "w");
  if (frame_log_ == nullptr) return false;
  std::setvbuf(frame_log_, nullptr, _IONBF, 0);  // the lines are gathered below instead
  return true;
}

void TEventLoop::LogFrame(std::int64_t start_us) {
  // Formatted here and written a few kilobytes at a time: the log must not
  // add to the cost of the frames it measures.
  if (frame_log_used_ + kLongestLine > frame_lines_.size()) WriteFrameLog();
  char* const first = frame_lines_.data() + frame_log_used_;
  char* end = std::to_chars(first, first + kLongestLine - 1, start_us).ptr;
  *end++ = '\n';
  frame_log_used_ += static_cast<std::size_t>(end - first);
}

void TEventLoop::WriteFrameLog() {
  std::fwrite(frame_lines_.data(), 1, frame_log_used_, frame_log_);
  frame_log_used_ = 0;
}

void TEventLoop::CloseFrameLog() {
  if (frame_log_ == nullptr) return;
  WriteFrameLog();
  std::fclose(frame_log_);
  frame_log_ = nullptr;
}

void TEventLoop::Run() {
  window_.ShowWindow();
  // When the inputs are to be read next, and whether they are read at every
  // wake until then (a pad that is there) or only then (nothing but a look for
  // a pad plugged in, a second away).
  std::optional<std::int64_t> poll_due_us;
  bool poll_at_every_wake = true;
  while (!window_.CloseRequested()) {
    std::optional<std::int64_t> wait = wait_us_;
    if (poll_due_us) {
      const std::int64_t until =
          std::max<std::int64_t>(*poll_due_us - TMonotonicClock::NowMicroseconds(), 0);
      if (!wait || until < *wait) wait = until;
    }
    window_.WaitForEvents(wait);
    if (poll_inputs_) {
      const std::int64_t now_us = TMonotonicClock::NowMicroseconds();
      if (poll_at_every_wake || !poll_due_us || now_us >= *poll_due_us) {
        const std::int64_t next_us = poll_inputs_();
        poll_due_us = now_us + next_us;
        poll_at_every_wake = next_us < kLongestPollForEveryWake;
      }
    }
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
  if (drew && frame_log_ != nullptr) LogFrame(start_us);
  std::optional<std::int64_t> tick;
  if (clock_.Reads() != reads) tick = clock_.LastTickMilliseconds();
  wait_us_ = pacer_.AfterIdle(done, drew, tick, TMonotonicClock::NowMicroseconds());
  if (after_each_idle_) after_each_idle_();
}

}  // namespace zb
