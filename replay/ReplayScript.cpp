// Reading replay script lines: splitting into words, checking the command, its
// argument count and each number's range.
#include "replay/ReplayScript.h"

#include <limits>
#include <vector>

namespace zb {

namespace {

// Turns script text into checked commands. ReadScriptLine takes one bounded line from the stream,
// and ParseReplayLine cuts it into words and checks them without regard to other lines.
// TScriptLines adds the rule that needs memory: outer-width comes at most once and before the
// first step. Errors are raised as EScriptError, which ReadReplayScript turns into a line number
// and message. The words are views into the line, so they must not outlive it.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Wraps ParseNumber for callers that need a value: a missing result becomes an error naming the
// argument and its range.
std::int64_t Number(std::string_view text, std::int64_t lo, std::int64_t hi, const char* what) {
  const std::optional<std::int64_t> n = ParseNumber(text, lo, hi);
  if (!n)
    throw EScriptError(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                       " to " + std::to_string(hi) + ", not '" + std::string(text) + "'");
  return *n;
}

// The count leaves out the command itself, so "click 10 20" has three words for a count of 2.
// There must be at least one word, as the message quotes the first.
void ExpectArguments(const std::vector<std::string_view>& words, std::size_t count) {
  if (words.size() != count + 1)
    throw EScriptError("'" + std::string(words[0]) + "' takes " + std::to_string(count) +
                       (count == 1 ? " argument" : " arguments") + ", not " +
                       std::to_string(words.size() - 1));
}

}  // namespace

// Takes an optional minus and then digits only, so "+5", "1.5" and a lone "-" give nothing.
// Leading zeros count towards the 12 digits. The sign is applied before the range check, so "-7"
// is compared as -7.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Enough digits for any bound in use, few enough that the value cannot overflow.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

std::optional<TReplayCommand> ParseReplayLine(std::string_view line) {
  // Everything from the first # on is dropped, so "keys L # left" reads as "keys L", and a line
  // holding only a comment gives no command.
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.empty()) return std::nullopt;

  constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
  TReplayCommand cmd;
  const std::string_view verb = words[0];
  if (verb == "keys") {
    ExpectArguments(words, 1);
    cmd.Verb = TReplayVerb::Keys;
    const std::string_view k = words[1];
    // Both flags keep their initial values: a keys line states the whole arrow state, not a change
    // to it.
    if (k == "-") {
    } else if (k == "L") {
      cmd.Left = true;
    } else if (k == "R") {
      cmd.Right = true;
    } else if (k == "LR") {
      cmd.Left = cmd.Right = true;
    } else {
      throw EScriptError("keys must be -, L, R or LR, not '" + std::string(k) + "'");
    }
  } else if (verb == "idle") {
    ExpectArguments(words, 1);
    cmd.Verb = TReplayVerb::Idle;
    cmd.A = Number(words[1], 0, MaxIdleStep, "idle time");
  } else if (verb == "run") {
    ExpectArguments(words, 1);
    cmd.Verb = TReplayVerb::Run;
    cmd.A = Number(words[1], 0, MaxRunFrames, "frame count");
  } else if (verb == "menu") {
    ExpectArguments(words, 1);
    if (words[1] != "start")
      throw EScriptError("the only menu command is 'start', not '" + std::string(words[1]) + "'");
    cmd.Verb = TReplayVerb::Menu;
  } else if (verb == "click" || verb == "move") {
    ExpectArguments(words, 2);
    cmd.Verb = verb == "click" ? TReplayVerb::Click : TReplayVerb::Move;
    // The 32-bit range lets the later casts to int keep the value.
    cmd.A = Number(words[1], kIntMin, kIntMax, "x");
    cmd.B = Number(words[2], kIntMin, kIntMax, "y");
  } else if (verb == "outer-width") {
    ExpectArguments(words, 1);
    cmd.Verb = TReplayVerb::OuterWidth;
    cmd.A = Number(words[1], 0, MaxOuterWidth, "outer width");
  } else if (verb == "paint") {
    // The whole client area, or the part X Y W H the window system exposed.
    if (words.size() != 1 && words.size() != 5)
      throw EScriptError("'paint' takes 0 or 4 arguments, not " + std::to_string(words.size() - 1));
    cmd.Verb = TReplayVerb::Paint;
    // Five words are the command and its four numbers; the flag tells PaintArea whether to use
    // them.
    cmd.Part = words.size() == 5;
    if (cmd.Part) {
      cmd.A = Number(words[1], -MaxPaintExtent, MaxPaintExtent, "x");
      cmd.B = Number(words[2], -MaxPaintExtent, MaxPaintExtent, "y");
      // The position may be negative, but the size may not; zero is allowed.
      cmd.C = Number(words[3], 0, MaxPaintExtent, "width");
      cmd.D = Number(words[4], 0, MaxPaintExtent, "height");
    }
  } else {
    throw EScriptError("unknown command '" + std::string(verb) + "'");
  }
  return cmd;
}

// The last two numbers are a size, not a corner: "paint 10 20 30 40" covers 10 to 40 across and 20
// to 60 down.
TRect PaintArea(const TReplayCommand& paint, int width, int height) {
  if (!paint.Part) return Rect(0, 0, width, height);
  return Bounds(static_cast<int>(paint.A), static_cast<int>(paint.B), static_cast<int>(paint.C),
                static_cast<int>(paint.D));
}

std::optional<TReplayCommand> TScriptLines::Next(std::string_view line) {
  // Raises before either flag changes, so a malformed line does not count as a step.
  std::optional<TReplayCommand> cmd = ParseReplayLine(line);
  if (!cmd) return cmd;
  // Blank and comment lines have returned already, so they may stand before outer-width.
  if (cmd->Verb != TReplayVerb::OuterWidth) {
    stepped_ = true;
    return cmd;
  }
  if (stepped_) throw EScriptError("outer-width must come before the first step");
  if (width_given_) throw EScriptError("outer-width is given twice");
  width_given_ = true;
  return cmd;
}

TLineRead ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  // Reads the buffer directly, bypassing the stream's own state handling, which is why eofbit is
  // set by hand below.
  std::streambuf& buf = *in.rdbuf();
  for (;;) {
    const int c = buf.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; the call after it reports the end.
      return line.empty() ? TLineRead::End : TLineRead::Line;
    }
    if (c == '\n') return TLineRead::Line;
    // Tested after the newline, so a line of exactly kMaxScriptLine characters passes. On TooLong
    // the rest of the line stays unread, so a caller has to stop there.
    if (line.size() == kMaxScriptLine) return TLineRead::TooLong;
    line += static_cast<char>(c);
  }
}

// Stops at the first bad line; the steps read before it remain in the script.
std::optional<TReplayFailure> ReadReplayScript(std::istream& in, TReplayScript& script) {
  TScriptLines lines;
  std::string line;
  std::int64_t number = 0;
  for (;;) {
    const TLineRead read = ReadScriptLine(in, line);
    if (read == TLineRead::End) return std::nullopt;
    // Blank and comment lines are counted too, so the number matches the line's place in the text,
    // from 1.
    ++number;
    if (read == TLineRead::TooLong)
      return TReplayFailure{number,
                            "longer than " + std::to_string(kMaxScriptLine) + " characters"};
    try {
      const std::optional<TReplayCommand> cmd = lines.Next(line);
      if (!cmd) continue;
      if (cmd->Verb == TReplayVerb::OuterWidth) {
        script.OuterWidth = static_cast<int>(cmd->A);
      } else {
        script.Steps.push_back(*cmd);
      }
    } catch (const EScriptError& e) {
      return TReplayFailure{number, e.what()};
    }
  }
}

}  // namespace zb
