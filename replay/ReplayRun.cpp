// The replay run: the game created on the first step, each command applied to
// it through the headless platform, and the script read with bounded lines.
#include "replay/ReplayRun.h"

#include <vector>

#include "replay/ReplayTrace.h"

namespace zb {

// Runs script lines against a headless game that is created only when first needed, so an
// outer-width line can still set its width. Line parses and hands steps to Run, which applies each
// one and calls Trace; Trace counts the lines that the step limit is checked against.
// RunReplayScript drives this from a stream and reports the first bad line.
TReplayRun::TReplayRun(std::optional<int> outer_width, std::function<void(const std::string&)> sink,
                       std::span<const std::uint8_t> stored_form)
    : fixed_width_(outer_width), sink_(std::move(sink)), stored_form_(stored_form) {}

TReplayRun::~TReplayRun() = default;

TGameHarness& TReplayRun::Harness() {
  if (!harness_) {
    // The caller's width wins over the script's, and the default serves when neither is given.
    const int width = fixed_width_.value_or(script_width_.value_or(kDefaultOuterWidth));
    harness_ = std::make_unique<TGameHarness>(stored_form_, kReplayStartTick, width);
    // harness_ is already set here, as Trace uses it directly.
    Trace("init");
  }
  return *harness_;
}

void TReplayRun::Line(std::string_view line) {
  std::optional<TReplayCommand> cmd;
  try {
    cmd = lines_.Next(line);
  } catch (const EScriptError&) {
    Harness();  // the steps before a malformed line are all traced
    throw;
  }
  if (!cmd) return;
  if (cmd->Verb == TReplayVerb::OuterWidth) {
    script_width_ = static_cast<int>(cmd->A);
    return;
  }
  Run(*cmd);
}

const TForm1& TReplayRun::Finish() {
  return Harness().Game();
}

void TReplayRun::Run(const TReplayCommand& cmd) {
  // Comes before the limit check because creating the game traces "init", which counts: with a
  // limit of 1, the first step does nothing more.
  TGameHarness& h = Harness();
  TForm1& game = h.Game();
  if (Stopped()) return;
  switch (cmd.Verb) {
    case TReplayVerb::Keys:
      h.Keys.SetArrows(cmd.Left, cmd.Right);
      Trace("keys");
      break;
    case TReplayVerb::Idle:
      h.Idle(static_cast<std::uint32_t>(cmd.A));
      Trace("idle");
      break;
    case TReplayVerb::Run:
      // The limit is tested before each frame: with a limit of 3, "run 10" as the first step
      // traces "init" and two idles.
      for (std::int64_t i = 0; i < cmd.A && !Stopped(); ++i) {
        h.Idle(kRunPeriodMs);
        Trace("idle");
      }
      break;
    case TReplayVerb::Menu:
      game.GameStart1->Click();  // nothing while the item is disabled
      Trace("menu");
      break;
    case TReplayVerb::Click:
      game.MouseDown(mbLeft, ssLeft, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
      Trace("click");
      break;
    case TReplayVerb::Move:
      game.MouseMove(0, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
      Trace("move");
      break;
    case TReplayVerb::Paint:
      h.Repaint(PaintArea(cmd, game.ClientWidth(), game.ClientHeight()));
      Trace("paint");
      break;
    case TReplayVerb::OuterWidth:
      break;  // taken by Line before the game exists
  }
}

void TReplayRun::Trace(const char* cmd) {
  ++steps_;
  std::vector<const std::uint8_t*> sounds;
  for (const TPlayedSound& s : harness_->Sounds.Played()) sounds.push_back(s.Image);
  sink_(TraceLine(cmd, harness_->Clock.Now(), harness_->Game(), sounds));
  // Emptied after each line, so the next one lists only the sounds of its own step.
  harness_->Sounds.Clear();
}

std::optional<TReplayFailure> RunReplayScript(std::istream& in, TReplayRun& run) {
  std::string line;
  std::int64_t number = 0;
  while (!run.Stopped()) {
    const TLineRead read = ReadScriptLine(in, line);
    if (read == TLineRead::End) break;
    ++number;
    if (read == TLineRead::TooLong) {
      // Creates the game if no step has, so "init" is traced even when the first line is too long.
      run.Finish();
      return TReplayFailure{number,
                            "longer than " + std::to_string(kMaxScriptLine) + " characters"};
    }
    try {
      run.Line(line);
    } catch (const EScriptError& e) {
      // Needs no Finish, since Line has already created the game before passing the error on.
      return TReplayFailure{number, e.what()};
    }
  }
  run.Finish();
  return std::nullopt;
}

}  // namespace zb
