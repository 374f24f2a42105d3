// Diagnostics for the measurement scripts and the tests, asked for through the
// environment: ZB_FRAME_LOG=FILE writes the time of every frame (microseconds
// of the steady clock, one a line), ZB_STATE_LOG=FILE the game's trace line, as
// the replay tool prints it, after every frame. A log that cannot be written is
// said on stderr once and the game runs without it.
#pragma once

#include <cstdint>

#include "app/Form1.h"
#include "app/RecordingFiles.h"
#include "platform/host/EventLoop.h"

namespace zb {

class TDiagnostics {
 public:
  // Attaches the logs the environment asks for to `loop`, for the game `form`.
  // Both must outlive this object.
  TDiagnostics(const char* program, TEventLoop& loop, const TForm1& form);

 private:
  void AfterIdle();

  const TForm1& form_;
  TFile state_log_{nullptr, &std::fclose};
  std::uint32_t last_frame_;
};

}  // namespace zb
