// The replay script: one command a line, '#' starts a comment, blank lines
// are ignored. Reading a line gives a command or a reason it is malformed.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace zb {

enum class TReplayVerb { Keys, Idle, Run, Menu, Click, Move, Paint, OuterWidth };

struct TReplayCommand {
  TReplayVerb Verb = TReplayVerb::Paint;
  bool Left = false, Right = false;  // keys: the arrows held from now on
  std::int64_t A = 0, B = 0;         // idle D, run N, click and move X Y, outer-width W
  std::int64_t C = 0, D = 0;         // paint X Y W H: the width and height
  bool Part = false;                 // paint: of part of the client area (else all of it)
};

// The bounds the script's numbers must keep.
constexpr std::int64_t MaxIdleStep = 100000;  // ms one idle command may advance the clock
constexpr std::int64_t MaxRunFrames = 10000000;
constexpr std::int64_t MaxOuterWidth = 100000;   // pixels of the window's outer width
constexpr std::int64_t MaxPaintExtent = 100000;  // pixels a repaint's corner and size keep within

// What a script starts from: the tick the game's clock reads, and the outer
// width the game gets when neither the script nor the caller gives one (the
// client width 500 and a window frame of 3 pixels a side).
constexpr std::uint32_t kReplayStartTick = 1000;
constexpr int kDefaultOuterWidth = 506;
// The period of a run line: what `run N` advances the clock by, N times.
constexpr std::uint32_t kRunPeriodMs = 12;

class EScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command on `line`; nothing for a blank or comment line. Raises
// EScriptError saying what is wrong with a malformed line.
std::optional<TReplayCommand> ParseReplayLine(std::string_view line);

// The area a paint command repaints in a client area of `width` by `height`.
TRect PaintArea(const TReplayCommand& paint, int width, int height);

// A script's lines read in turn, with the rules that span lines: an
// outer-width line only before the first step, and only once.
class TScriptLines {
 public:
  // As ParseReplayLine, and raises EScriptError for an outer-width line out of place.
  std::optional<TReplayCommand> Next(std::string_view line);

 private:
  bool stepped_ = false;
  bool width_given_ = false;
};

// The longest script line read, newline not counted; a longer one is malformed.
constexpr std::size_t kMaxScriptLine = 4096;

enum class TLineRead { Line, End, TooLong };
// The next line of `in` without its newline, read no further than kMaxScriptLine.
TLineRead ReadScriptLine(std::istream& in, std::string& line);

// A whole script read at once: its steps, its outer width if it gives one, or
// the malformed line that stops it.
struct TReplayFailure {
  std::int64_t LineNumber = 0;
  std::string Message;  // what is wrong with it
};
struct TReplayScript {
  std::optional<int> OuterWidth;
  std::vector<TReplayCommand> Steps;  // no outer-width lines
};
std::optional<TReplayFailure> ReadReplayScript(std::istream& in, TReplayScript& script);

// A whole decimal number within [lo, hi] (an optional '-' before the digits),
// or nothing.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi);

}  // namespace zb
