// The score and best-score counters, eight digit pictures each, and the column
// of spare balls.
#include "app/Form1.h"

namespace zb {

namespace {
constexpr int CounterPlaces = 8;
constexpr int BlankDigit = 10;  // the all-background picture of DigitImageList
}  // namespace

void TForm1::DrawScores() {
  if (Score > HiScore) HiScore = Score;
  DrawNumber(Score, TPoint{ScoreX, ScoreY});
  DrawNumber(HiScore, TPoint{HiScoreX, HiScoreY});
}

void TForm1::DrawNumber(std::int32_t value, TPoint origin) {
  // Right to left; the opaque digit pictures overwrite what stood there, so a
  // counter needs no erase. A place is blank when nothing higher remains.
  std::int32_t v = value;
  for (int p = CounterPlaces - 1; p >= 0; --p) {
    int d = v % 10;
    v /= 10;
    if (d == 0 && v == 0 && p < CounterPlaces - 1) d = BlankDigit;
    DigitImageList->Draw(Canvas(), origin.X + p * DigitWidth, origin.Y, d);
  }
}

void TForm1::DrawSpareBalls() {
  for (std::int32_t i = 0; i < Lives; ++i)
    BallImageList->Draw(Canvas(), LivesX, LivesY + i * BallHeight, 0);
}

}  // namespace zb
