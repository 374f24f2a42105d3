// The system timer at a millisecond while the game runs: waits for the next
// frame then end within a millisecond of their time instead of the default
// 15.6 ms tick, which would stretch every 12 ms frame.
#pragma once

namespace zb {

class TFineTimer {
 public:
  TFineTimer();
  ~TFineTimer();
  TFineTimer(const TFineTimer&) = delete;
  TFineTimer& operator=(const TFineTimer&) = delete;

 private:
  bool set_ = false;
};

}  // namespace zb
