// Drawing the stand-in pictures: block tiles, the ball's disc, four bar
// pictures that keep the bar's opaque-area rule, digits, title, lettering and
// its mask, and the button faces.
#include "tests/support/StandInPictures.h"

#include <array>
#include <set>
#include <vector>

namespace zb {

namespace {

// The tiles' average colours, kind 0 to 8.
constexpr std::array<TColor, 9> kBlockColours = {
    RGB(222, 222, 222), RGB(211, 239, 241), RGB(195, 218, 241),
    RGB(229, 203, 241), RGB(241, 193, 238), RGB(241, 208, 208),
    RGB(240, 234, 198), RGB(231, 241, 215), RGB(203, 241, 214)};

constexpr std::array<TColor, 4> kBarColours = {RGB(255, 255, 255), RGB(236, 236, 236),
                                               RGB(255, 240, 246), RGB(232, 220, 226)};

// One picture of w by h, every pixel `colour` where `opaque(x, y)` holds.
template <class Opaque, class Colour>
void AddPicture(TImageList& list, Opaque opaque, Colour colour) {
  const int w = list.Width(), h = list.Height();
  std::vector<TColor> c(static_cast<std::size_t>(w) * h, clBlack);
  std::vector<std::uint8_t> o(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (opaque(x, y)) {
        o[i] = 1;
        c[i] = colour(x, y);
      }
    }
  }
  list.AddPicture(c, o);
}

// Segments a to g of a seven-segment glyph in rows 1..18, columns 0..10.
struct TSegment {
  int Left, Top, Right, Bottom;  // inclusive
};
constexpr std::array<TSegment, 7> kSegments = {{
    {1, 1, 9, 2},    // a, top
    {9, 1, 10, 9},   // b, upper right
    {9, 9, 10, 18},  // c, lower right
    {1, 17, 9, 18},  // d, bottom
    {0, 9, 1, 18},   // e, lower left
    {0, 1, 1, 9},    // f, upper left
    {1, 9, 9, 10},   // g, middle
}};
// Lit segments of digits 0 to 9, bit 0 = a ... bit 6 = g.
constexpr std::array<int, 10> kDigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool DigitPixel(int digit, int x, int y) {
  if (digit < 0 || digit > 9) return false;
  for (std::size_t s = 0; s < kSegments.size(); ++s) {
    if ((kDigitSegments[static_cast<std::size_t>(digit)] & (1 << s)) == 0) continue;
    const TSegment& g = kSegments[s];
    if (x >= g.Left && x <= g.Right && y >= g.Top && y <= g.Bottom) return true;
  }
  return false;
}

// A 5 by 7 font for the letters of the game-over lettering.
struct TGlyph {
  char Letter;
  const char* Rows[7];
};
constexpr TGlyph kGlyphs[] = {
    {'G', {" ### ", "#    ", "#    ", "# ###", "#   #", "#   #", " ### "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
};
constexpr const char* kLettering = "GAME OVER";
constexpr int kLetterLeft = 6, kLetterTop = 4, kLetterPitch = 54;
constexpr int kCellW = 10, kCellH = 19;  // one font pixel

const TGlyph* FindGlyph(char c) {
  for (const TGlyph& g : kGlyphs)
    if (g.Letter == c) return &g;
  return nullptr;
}

}  // namespace

TColor StandInBlockColour(int kind) {
  return kind >= 0 && kind < 9 ? kBlockColours[static_cast<std::size_t>(kind)] : clNone;
}

TColor StandInBarColour(int frame) {
  return frame >= 0 && frame < 4 ? kBarColours[static_cast<std::size_t>(frame)] : clNone;
}

TColor StandInDigitColour(int digit) {
  return RGB(255 - 4 * digit, 255, 255 - 4 * digit);
}

void AddStandInBlocks(TImageList& list) {
  for (int k = 0; k < 9; ++k)
    AddPicture(
        list, [](int, int) { return true; }, [k](int, int) { return StandInBlockColour(k); });
}

void AddStandInBall(TImageList& list) {
  AddPicture(
      list,
      [](int x, int y) {
        const int w = BallRowWidths[y];
        const int left = (16 - w) / 2;
        return x >= left && x < left + w;
      },
      [](int, int) { return StandInBallColour; });
}

bool StandInBarOpaque(int frame, int x, int y) {
  if (frame < 0 || frame > 3 || x < 0 || x >= 80 || y < 0 || y >= 55) return false;
  const bool facing_right = frame < 2;
  const bool second_step = frame % 2 == 1;
  // Mirror the left-facing pictures onto the right-facing shape.
  const int fx = facing_right ? x : 79 - x;
  if (y < 14) {
    // The head, in columns 47..76 of the facing side; the second step's head
    // is one pixel lower.
    return y >= (second_step ? 1 : 0) && fx >= 47 && fx <= 76;
  }
  if (y < 23) return y >= (second_step ? 14 : 15) && fx >= 2;  // tail, back and neck
  if (y < 45) return true;                                     // the body, all 80 columns
  // Legs: stretched out on the first step, gathered on the second.
  const int legs[2][4] = {{6, 24, 48, 66}, {18, 28, 42, 54}};
  for (int left : legs[second_step ? 1 : 0])
    if (fx >= left && fx < left + 8) return true;
  return false;
}

void AddStandInBars(TImageList& list) {
  for (int f = 0; f < 4; ++f)
    AddPicture(
        list, [f](int x, int y) { return StandInBarOpaque(f, x, y); },
        [f](int, int) { return StandInBarColour(f); });
}

void AddStandInDigits(TImageList& list) {
  for (int d = 0; d <= 10; ++d) {
    // Every picture covers its whole cell: glyph pixels, black elsewhere.
    AddPicture(
        list, [](int, int) { return true; },
        [d](int x, int y) { return DigitPixel(d, x, y) ? StandInDigitColour(d) : clBlack; });
  }
}

std::unique_ptr<TBitmap> MakeStandInTitle() {
  auto bitmap = std::make_unique<TBitmap>(500, 500, StandInTitleGround);
  TCanvas& c = bitmap->Canvas();
  c.Brush().SetColor(StandInTitleInk);
  // Four figures and the title's band between them.
  c.FillRect(Rect(26, 28, 233, 168));
  c.FillRect(Rect(267, 28, 474, 168));
  c.FillRect(Rect(26, 332, 233, 472));
  c.FillRect(Rect(267, 332, 474, 472));
  for (int x = 41; x < 457; x += 52) c.FillRect(Rect(x, 226, x + 44, 273));
  return bitmap;
}

bool StandInLetteringAt(int x, int y) {
  if (y < kLetterTop || y >= kLetterTop + 7 * kCellH) return false;
  const int slot = (x - kLetterLeft) / kLetterPitch;
  if (x < kLetterLeft || slot >= 9) return false;
  const int in_x = x - kLetterLeft - slot * kLetterPitch;
  if (in_x >= 5 * kCellW) return false;
  const TGlyph* g = FindGlyph(kLettering[slot]);
  if (g == nullptr) return false;
  return g->Rows[(y - kLetterTop) / kCellH][in_x / kCellW] == '#';
}

namespace {

// A 500 by 140 bitmap: `ink` on the lettering, `ground` elsewhere, drawn in one call.
std::unique_ptr<TBitmap> LetteringBitmap(TColor ink, TColor ground) {
  std::vector<TColor> pixels(500 * 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 500; ++x)
      pixels[static_cast<std::size_t>(y) * 500 + x] = StandInLetteringAt(x, y) ? ink : ground;
  auto bitmap = std::make_unique<TBitmap>(500, 140);
  bitmap->Canvas().DrawPicture(0, 0, pixels.data(), nullptr, 500, 140, 500);
  return bitmap;
}

}  // namespace

std::unique_ptr<TBitmap> MakeStandInLettering() {
  return LetteringBitmap(StandInLetteringColour, clBlack);
}

std::unique_ptr<TBitmap> MakeStandInMask() {
  return LetteringBitmap(clBlack, clWhite);
}

std::unique_ptr<TBitmap> MakeStandInButton(bool highlighted) {
  auto bitmap = std::make_unique<TBitmap>(200, 40, StandInButtonBorder);
  TCanvas& c = bitmap->Canvas();
  c.Brush().SetColor(highlighted ? StandInButtonHighlight : StandInButtonFace);
  c.FillRect(Rect(5, 5, 195, 35));
  c.Brush().SetColor(StandInButtonBorder);
  c.FillRect(Rect(60, 14, 140, 26));  // the label
  return bitmap;
}

int ReadStandInDigit(const TCanvas& canvas, int x, int y) {
  std::set<TColor> colours;
  for (int py = y; py < y + 20; ++py)
    for (int px = x; px < x + 12; ++px)
      if (canvas.Pixel(px, py) != clBlack) colours.insert(canvas.Pixel(px, py));
  if (colours.empty()) return 10;
  if (colours.size() != 1) return -1;
  for (int d = 0; d <= 9; ++d) {
    if (StandInDigitColour(d) != *colours.begin()) continue;
    // The whole glyph must be there, not just its colour.
    for (int py = 0; py < 20; ++py)
      for (int px = 0; px < 12; ++px)
        if ((canvas.Pixel(x + px, y + py) != clBlack) != DigitPixel(d, px, py)) return -1;
    return d;
  }
  return -1;
}

}  // namespace zb
