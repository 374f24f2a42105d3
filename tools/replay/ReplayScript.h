// The replay script: one command a line, '#' starts a comment, blank lines
// are ignored. Reading a line gives a command or a reason it is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

class EScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command on `line`; nothing for a blank or comment line. Raises
// EScriptError saying what is wrong with a malformed line.
std::optional<TReplayCommand> ParseReplayLine(std::string_view line);

// A whole decimal number within [lo, hi] (an optional '-' before the digits),
// or nothing.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi);

}  // namespace zb
