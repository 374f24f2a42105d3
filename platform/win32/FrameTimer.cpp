// A high-resolution waitable timer, or a plain one over a millisecond's timer period.
#include "platform/win32/FrameTimer.h"

#include <mmsystem.h>

#include <stdexcept>

namespace zb {

namespace {
// CreateWaitableTimerExW's flag for a timer precise to well under a
// millisecond (Windows 10, version 1803 on; refused before).
constexpr DWORD kHighResolution = 0x00000002;
}  // namespace

TFrameTimer::TFrameTimer() {
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
  if (timer_ != nullptr) return;
  timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (timer_ == nullptr) throw std::runtime_error("no timer for the frames");
  fine_period_ = timeBeginPeriod(1) == TIMERR_NOERROR;
}

TFrameTimer::~TFrameTimer() {
  if (fine_period_) timeEndPeriod(1);
  CloseHandle(timer_);
}

}  // namespace zb
