// Recording a game as it is played: every input on its way to the game is
// written as a line of the replay script (the idle calls with the clock's
// step since the one before, the arrow keys as the frame's key read saw them,
// the pointer, the menu's start command, the repaints), so that the replay
// tool plays the game again exactly. The script ends on "# final " and the
// trace line the replay tool prints last for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/forms/GameInput.h"
#include "replay/ScriptWriter.h"
#include "replay/ServiceTaps.h"

namespace zb {

class TGameRecorder final : public IGameInput {
 public:
  // Inputs go on to `next`; the script goes to `file` (not closed by the
  // recorder). `taps` stand between the game and its services; `ticks` is the
  // clock the game reads (read when an idle call did not); `now_us` tells the
  // time for the flushes of the file. The game's outer width
  // is fixed when first needed. All must outlive the recorder, which hands
  // the game's outer width back to the window when it ends.
  TGameRecorder(IGameInput& next, TForm1& game, TServiceTaps& taps, ITickCounter& ticks,
                std::FILE* file, std::function<std::int64_t()> now_us);
  // The same, the script going to `sink` (a host without files keeps it in memory).
  TGameRecorder(IGameInput& next, TForm1& game, TServiceTaps& taps, ITickCounter& ticks,
                TScriptSink sink, std::function<std::int64_t()> now_us);
  ~TGameRecorder() override;
  TGameRecorder(const TGameRecorder&) = delete;
  TGameRecorder& operator=(const TGameRecorder&) = delete;

  bool Idle() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MenuPick(TMenuItem& item) override;
  bool Repaint(const TRect& area) override;

  // The script's opening: the outer width the game sees.
  std::string Header();
  // Writes what waits if it is due; returns when the next write is due, if
  // anything waits.
  std::optional<std::int64_t> Pump();
  // The last line: "# final " and the replay tool's trace line for the last step.
  std::string FinalLine() const;
  // Writes everything that waits now, and goes on recording. Returns false
  // when a write failed.
  bool Flush();
  // Writes everything and the last line. Returns false when a write failed.
  bool Finish();

 private:
  // A step's line, its command's name and the sounds it started.
  void Write(const std::string& line, const char* cmd);
  // The outer width the game sees all along: the window's answer when it was
  // first needed (by the game or the script's opening), so that the script
  // can say it once.
  int PinnedWidth();

  IGameInput& next_;
  TForm1& game_;
  TServiceTaps& taps_;
  ITickCounter& ticks_;
  TScriptWriter writer_;
  std::function<int()> outer_width_;  // the window's answer
  std::optional<int> pinned_width_;
  bool keys_left_ = false, keys_right_ = false;  // as the script holds them
  std::optional<std::uint32_t> last_tick_;       // at the last idle call written
  std::uint32_t replay_tick_;                    // the replay tool's clock
  std::string last_cmd_ = "init";
  std::vector<const std::uint8_t*> last_sounds_;
};

}  // namespace zb
