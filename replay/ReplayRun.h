// Running a replay script against the game on the headless platform: the
// script read line by line (each line bounded in length), an optional
// outer-width line before the first step, and one trace line per step.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Form1.h"
#include "replay/GameHarness.h"
#include "replay/ReplayScript.h"

namespace zb {

class TReplayRun {
 public:
  // Each trace line, without its newline, goes to `sink`. `outer_width`, when
  // given, is the width the game gets whatever the script says. The main
  // window comes from `stored_form`, or from the one the program carries when
  // that is empty.
  TReplayRun(std::optional<int> outer_width, std::function<void(const std::string&)> sink,
             std::span<const std::uint8_t> stored_form = {});
  ~TReplayRun();
  TReplayRun(const TReplayRun&) = delete;
  TReplayRun& operator=(const TReplayRun&) = delete;

  // Runs one script line (without its newline). The game is created, with
  // its "init" trace line, at the first line that is neither blank, a comment
  // nor an outer-width line. Raises EScriptError for a malformed line, which
  // leaves the run as it was.
  void Line(std::string_view line);
  // The end of the script: the game, created now if no step came.
  const TForm1& Finish();

  // Stops the run after `steps` trace lines in all, the "init" line counted:
  // later steps, and the rest of a long run, do nothing.
  void LimitSteps(std::int64_t steps) { step_limit_ = steps; }
  bool Stopped() const { return steps_ >= step_limit_; }

 private:
  TGameHarness& Harness();
  void Run(const TReplayCommand& cmd);
  void Trace(const char* cmd);

  TScriptLines lines_;
  std::optional<int> fixed_width_;
  std::optional<int> script_width_;
  std::function<void(const std::string&)> sink_;
  std::span<const std::uint8_t> stored_form_;
  std::unique_ptr<TGameHarness> harness_;
  std::int64_t steps_ = 0;
  std::int64_t step_limit_ = INT64_MAX;
};

// Feeds `run` every line of `in` in turn, until the end, a malformed or
// overlong line, or the run's step limit; then finishes the run.
std::optional<TReplayFailure> RunReplayScript(std::istream& in, TReplayRun& run);

}  // namespace zb
