// Formatting the trace line: the fields in their fixed order.
#include "tools/replay/ReplayTrace.h"

namespace zb {

// Formats one step's state as a single line of text. TraceLine appends to one string from left to
// right: the command, the numeric fields, the looks, the sounds and last the grid, with CellCode
// giving one character per cell. It only reads the harness.
char CellCode(std::int32_t value) {
  if (value == -1) return '.';
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value <= 17) return static_cast<char>('a' + (value - 10));
  return '?';
}

std::string TraceLine(std::string_view cmd, const TGameHarness& harness) {
  const TForm1& g = *harness.Form;
  std::string line;
  line.reserve(400);
  // Puts the separating space before each field, so the line neither starts nor ends with one.
  auto field = [&line](const char* name, long long value) {
    line += ' ';
    line += name;
    line += '=';
    line += std::to_string(value);
  };
  line += "cmd=";
  line += cmd;
  field("t", harness.Clock.Now());
  field("st", g.Stage);
  field("sc", g.Score);
  field("hi", g.HiScore);
  field("lv", g.Lives);
  field("bx", g.BallX);
  field("by", g.BallY);
  field("dx", g.BallDX);
  field("dy", g.BallDY);
  field("bar", g.BarX);
  field("sw", g.ServeWait);
  field("uc", g.UpperContact);
  field("lc", g.LowerContact);
  field("bf", g.BarFrame);
  field("ls", g.LeftSteps);
  field("rs", g.RightSteps);
  field("li", g.LeftInset);
  field("ri", g.RightInset);
  field("pls", g.PrevLeftSteps);
  field("prs", g.PrevRightSteps);
  field("go", g.GameOvers);
  field("ov", g.OverlayShown);
  field("idle", harness.IdleInstalled() ? 1 : 0);
  field("menu", g.GameStart1->Enabled() ? 1 : 0);
  line += " img=";
  line += harness.Looks();
  line += " snd=";
  const std::string players = harness.PlayedPlayers();
  // A dash keeps the field from being blank when no player was heard.
  if (players.empty()) {
    line += '-';
  } else {
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (i > 0) line += ',';
      // The character '0' is shown as '?', so "120" prints as 1,2,?.
      line += players[i] == '0' ? '?' : players[i];
    }
  }
  line += " blk=";
  // Rows follow each other without a separator, so a cell is found by its position alone.
  for (const auto& row : g.Blocks)
    for (std::int32_t cell : row) line += CellCode(cell);
  return line;
}

}  // namespace zb
