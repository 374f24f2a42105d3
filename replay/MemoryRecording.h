// A game recorded in memory, for a host without files (the page): the
// recorder stands at the input door and keeps the script as text, and the game
// played so far can be taken out at any moment as a whole recording, ending on
// its final line, while the recording goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Form1.h"
#include "platform/forms/GameInput.h"
#include "replay/GameRecorder.h"
#include "replay/ServiceTaps.h"

namespace zb {

class TMemoryRecording {
 public:
  // The most text kept. A recording that would grow past it stops there: the
  // game goes on, but SoFar has nothing to give any more.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // As TGameRecorder's: inputs go on to `next`; all must outlive the recording.
  TMemoryRecording(IGameInput& next, TForm1& game, TServiceTaps& taps, ITickCounter& ticks,
                   std::function<std::int64_t()> now_us, std::size_t max_bytes = kMaxBytes);
  TMemoryRecording(const TMemoryRecording&) = delete;
  TMemoryRecording& operator=(const TMemoryRecording&) = delete;

  // Where the host hands the game its inputs, so that they are recorded.
  IGameInput& Door() { return recorder_; }

  // The game so far as a recording: every line up to now and the final line.
  // Nothing once the recording outgrew its room.
  std::optional<std::string> SoFar();

 private:
  std::string text_;
  std::size_t max_bytes_;
  TGameRecorder recorder_;
};

}  // namespace zb
