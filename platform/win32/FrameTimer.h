// The timer the message loop waits on for the next frame, as fine as the
// system offers: a high-resolution waitable timer where Windows has one (10,
// version 1803 on), else a waitable timer with the system's timer at a
// millisecond while the game runs instead of the default 15.6 ms tick, which
// would stretch every 12 ms frame.
#pragma once

#include "platform/win32/WindowsApi.h"

namespace zb {

class TFrameTimer {
 public:
  TFrameTimer();
  ~TFrameTimer();
  TFrameTimer(const TFrameTimer&) = delete;
  TFrameTimer& operator=(const TFrameTimer&) = delete;

  // A waitable timer, set by the loop before each wait.
  HANDLE Handle() const { return timer_; }

 private:
  HANDLE timer_ = nullptr;
  bool fine_period_ = false;  // the system's timer set to a millisecond
};

}  // namespace zb
