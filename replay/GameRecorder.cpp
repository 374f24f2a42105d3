// The recorder's lines, and the bookkeeping of the replay tool's last trace line.
#include "replay/GameRecorder.h"

#include <algorithm>

#include "replay/ReplayScript.h"
#include "replay/ReplayTrace.h"

namespace zb {

TGameRecorder::TGameRecorder(IGameInput& next, TForm1& game, TServiceTaps& taps,
                             ITickCounter& ticks, std::FILE* file,
                             std::function<std::int64_t()> now_us)
    : TGameRecorder(next, game, taps, ticks, FileSink(file), std::move(now_us)) {}

TGameRecorder::TGameRecorder(IGameInput& next, TForm1& game, TServiceTaps& taps,
                             ITickCounter& ticks, TScriptSink sink,
                             std::function<std::int64_t()> now_us)
    : next_(next),
      game_(game),
      taps_(taps),
      ticks_(ticks),
      writer_(
          std::move(sink), [this] { return Header(); }, std::move(now_us)),
      replay_tick_(kReplayStartTick) {
  outer_width_ = game_.OuterWidthProvider([this] { return PinnedWidth(); });
}

TGameRecorder::~TGameRecorder() {
  game_.OuterWidthProvider(std::move(outer_width_));
}

int TGameRecorder::PinnedWidth() {
  if (!pinned_width_) {
    const int width = outer_width_ ? outer_width_() : game_.ClientWidth();
    pinned_width_ = static_cast<int>(std::clamp<std::int64_t>(width, 0, MaxOuterWidth));
  }
  return *pinned_width_;
}

std::string TGameRecorder::Header() {
  return "outer-width " + std::to_string(PinnedWidth()) + "\n";
}

void TGameRecorder::Write(const std::string& line, const char* cmd) {
  writer_.Line(line);
  last_cmd_ = cmd;
  last_sounds_ = taps_.TakeSounds();
}

bool TGameRecorder::Idle() {
  taps_.TakeTick();
  const bool done = next_.Idle();
  // The tick the game read, else the clock now: the step since the last idle
  // call is what the replay's clock has to move on by.
  const std::optional<std::uint32_t> read = taps_.TakeTick();
  const std::uint32_t tick = read ? *read : ticks_.GetTickCount();
  std::vector<const std::uint8_t*> sounds = taps_.TakeSounds();
  // The keys the call's reads saw go first, so that the replay's reads see them.
  if (taps_.LeftSeen() != keys_left_ || taps_.RightSeen() != keys_right_) {
    keys_left_ = taps_.LeftSeen();
    keys_right_ = taps_.RightSeen();
    writer_.Line(std::string("keys ") +
                 (keys_left_ ? (keys_right_ ? "LR" : "L") : (keys_right_ ? "R" : "-")));
  }
  // The first call moves the replay's clock by a frame period; a step longer
  // than a line can say runs the same frame, so it is cut short.
  const std::uint32_t step =
      last_tick_ ? std::min<std::uint32_t>(tick - *last_tick_, MaxIdleStep) : kRunPeriodMs;
  last_tick_ = tick;
  replay_tick_ += step;
  writer_.Idle(step);
  last_cmd_ = "idle";
  last_sounds_ = std::move(sounds);
  Pump();
  return done;
}

void TGameRecorder::MouseMove(TShiftState shift, int x, int y) {
  next_.MouseMove(shift, x, y);
  Write("move " + std::to_string(x) + " " + std::to_string(y), "move");
  Pump();
}

void TGameRecorder::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  next_.MouseDown(button, shift, x, y);
  Write("click " + std::to_string(x) + " " + std::to_string(y), "click");
  Pump();
}

void TGameRecorder::MenuPick(TMenuItem& item) {
  // Only the start command is part of a game; leaving ends the recording.
  const bool start = &item == game_.GameStart1;
  next_.MenuPick(item);
  if (!start) return;
  Write("menu start", "menu");
  Pump();
}

bool TGameRecorder::Repaint(const TRect& area) {
  const bool painted = next_.Repaint(area);
  const TRect all = Rect(0, 0, game_.ClientWidth(), game_.ClientHeight());
  Write(area == all ? std::string("paint")
                    : "paint " + std::to_string(area.Left) + " " + std::to_string(area.Top) + " " +
                          std::to_string(area.Width()) + " " + std::to_string(area.Height()),
        "paint");
  Pump();
  return painted;
}

std::optional<std::int64_t> TGameRecorder::Pump() {
  writer_.Pump();
  return writer_.Deadline();
}

std::string TGameRecorder::FinalLine() const {
  return "# final " + TraceLine(last_cmd_, replay_tick_, game_, last_sounds_);
}

bool TGameRecorder::Flush() {
  return writer_.Pump(true);
}

bool TGameRecorder::Finish() {
  writer_.Line(FinalLine());
  return writer_.Pump(true);
}

}  // namespace zb
