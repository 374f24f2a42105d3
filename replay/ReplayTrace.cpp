// Formatting the trace line: the fields in their fixed order.
#include "replay/ReplayTrace.h"

namespace zb {

// Builds the trace text from the form's public state. TraceLine adds the numeric fields in a fixed
// order, then the image flags, the sounds and the grid; PlayerOf maps a sound back to its player,
// and CellCode gives each cell one character, so 12 becomes 'c'.
char CellCode(std::int32_t value) {
  if (value == -1) return '.';
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value <= 17) return static_cast<char>('a' + (value - 10));
  return '?';
}

namespace {

// The player (1 to 3) whose image `image` is, 0 for none.
int PlayerOf(const TForm1& g, const std::uint8_t* image) {
  const TWavePlayer* players[] = {g.WavePlayer1, g.WavePlayer2, g.WavePlayer3};
  // Images are matched by address, not content, so the pointer must be the one the player holds.
  // The null test keeps a null image from matching a player whose own memory is null.
  for (int i = 0; i < 3; ++i)
    if (image != nullptr && image == players[i]->Wave()->Memory()) return i + 1;
  return 0;
}

}  // namespace

std::string TraceLine(std::string_view cmd, std::uint32_t now, const TForm1& g,
                      std::span<const std::uint8_t* const> sounds) {
  std::string line;
  line.reserve(400);
  auto field = [&line](const char* name, long long value) {
    line += ' ';
    line += name;
    line += '=';
    line += std::to_string(value);
  };
  line += "cmd=";
  line += cmd;
  field("t", now);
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
  field("idle", g.IdleHandlerInstalled() ? 1 : 0);
  field("menu", g.GameStart1->Enabled() ? 1 : 0);
  line += " img=";
  for (const TImage* image : {g.Image1, g.Image2, g.Image3, g.Image4})
    line += image->Visible() ? '1' : '0';
  line += " snd=";
  // The dash keeps the field from being empty; players 1 and 3 heard in turn give "snd=1,3".
  if (sounds.empty()) line += '-';
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (i > 0) line += ',';
    const int player = PlayerOf(g, sounds[i]);
    line += player == 0 ? '?' : static_cast<char>('0' + player);
  }
  line += " blk=";
  // Cells run on row after row with no separator.
  for (const auto& row : g.Blocks)
    for (std::int32_t cell : row) line += CellCode(cell);
  return line;
}

}  // namespace zb
