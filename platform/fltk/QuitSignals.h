// SIGINT, SIGTERM and SIGHUP (a closed terminal) turned into a request to
// close the window, so that the program ends as when the window is closed (a
// recording gets its last line) and then dies of the signal as it would have.
#pragma once

#include <functional>

namespace zb {

class TQuitSignals {
 public:
  // From now on SIGINT, SIGTERM and SIGHUP call `close` from the event loop.
  explicit TQuitSignals(std::function<void()> close);
  // The signals' own handling comes back.
  ~TQuitSignals();
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

  // The signal that asked to close, 0 for none.
  int Caught() const;
  // Ends the program by the caught signal, as if it had not been caught;
  // returns when none was.
  void DieOfCaughtSignal();

 private:
  static void Readable(int fd, void* self);
  std::function<void()> close_;
};

}  // namespace zb
