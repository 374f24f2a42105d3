// One frame of play: walls, corner strikes on the block grid, erasing struck
// blocks, the bounce off blocks, the bar, the ball's move, counters, stage clear.
#include <cstdlib>
#include <limits>

#include "app/Form1.h"

namespace zb {

namespace {

constexpr std::int32_t ColumnPitch = BlockWidth + BlockGapX;  // 70
constexpr std::int32_t RowPitch = BlockHeight + BlockGapY;    // 31

// Direction quadrants of the ball's velocity: 0 right and down, 1 left and
// down, 2 left and up, 3 everything else (right and up, or a zero component).
int Quadrant(std::int32_t dx, std::int32_t dy) {
  if (dx > 0 && dy > 0) return 0;
  if (dx < 0 && dy > 0) return 1;
  if (dx < 0 && dy < 0) return 2;
  return 3;
}

// Points are added without passing the largest score a counter can hold.
std::int32_t AddPoints(std::int32_t score, std::int32_t points) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  return score > kMax - points ? kMax : score + points;
}

}  // namespace

bool TForm1::CornerCell(int x, int y, int& row, int& column) {
  // Truncating division: a point left of or above the grid by less than a
  // pitch gets quotient 0 and a negative remainder, which counts as on a cell.
  const int qx = (x - GridLeft) / ColumnPitch;
  const int rx = (x - GridLeft) % ColumnPitch;
  const int qy = (y - GridTop) / RowPitch;
  const int ry = (y - GridTop) % RowPitch;
  if (!(rx < BlockWidth || ry < BlockHeight)) return false;
  column = qx + 1;
  row = qy + 1;
  return true;
}

TRect TForm1::CellRect(int row, int column) {
  const int left = GridLeft + (column - 1) * ColumnPitch;
  const int top = GridTop + (row - 1) * RowPitch;
  return Rect(left, top, left + BlockWidth, top + BlockHeight);
}

void TForm1::StepFrame() {
  // 1. Top wall.
  if (BallY + BallDY < 0) BallDY = -BallDY;
  // 2. Side walls; there is no bottom wall.
  if (BallX + BallDX < 0 || BallX + BallDX + BallWidth >= FieldWidth) BallDX = -BallDX;
  // 3. and 4.
  const TCornerFlags corners = StrikeCorners();
  const bool blocks_present = EraseStruckBlocks();
  // 5.
  BounceOffBlocks(corners);
  // 6. and 7.
  const int move = ReadArrowKeys();
  BarContact(move);
  // 8.
  AdvanceBall();
  // 9.
  FixBarFacing();
  MoveBar(move);
  // 10.
  DrawScores();
  // 11.
  if (!blocks_present) ClearStage();
}

TCornerFlags TForm1::StrikeCorners() {
  // Corners where the ball stands at the start of the frame: top-left,
  // top-right, bottom-right, bottom-left.
  const std::array<TPoint, 4> points = {{{BallX, BallY},
                                         {BallX + BallWidth - 1, BallY},
                                         {BallX + BallWidth - 1, BallY + BallHeight - 1},
                                         {BallX, BallY + BallHeight - 1}}};
  TCornerFlags flags{};
  for (std::size_t k = 0; k < points.size(); ++k) {
    int row = 0, column = 0;
    if (!CornerCell(points[k].X, points[k].Y, row, column)) continue;
    if (column < 1 || column > GridColumns || row < 1 || row > GridRows) continue;
    std::int32_t& cell = Block(row, column);
    if (cell < 0) continue;
    flags[k] = true;
    if (cell < BlockKinds) {
      // Struck now; a cell struck by an earlier corner of this frame holds
      // its kind plus 9 and scores nothing more.
      WavePlayer1->Play();
      Score = AddPoints(Score, BlockValues[static_cast<std::size_t>(cell)]);
      cell += BlockKinds;
    }
  }
  return flags;
}

bool TForm1::EraseStruckBlocks() {
  bool present = false;
  for (int row = 1; row <= GridRows; ++row) {
    for (int column = 1; column <= GridColumns; ++column) {
      std::int32_t& cell = Block(row, column);
      if (cell >= 0) present = true;
      if (cell >= BlockKinds) {
        // The brush still holds the window colour from the last playfield paint.
        Canvas().FillRect(CellRect(row, column));
        cell = -1;
      }
    }
  }
  return present;
}

void TForm1::BounceOffBlocks(const TCornerFlags& corners) {
  const int d = Quadrant(BallDX, BallDY);
  const bool leading = corners[static_cast<std::size_t>((d + 2) % 4)];
  const bool side1 = corners[static_cast<std::size_t>((d + 1) % 4)];
  const bool side3 = corners[static_cast<std::size_t>((d + 3) % 4)];
  int q = d;
  if (side1 && side3) {
    q = (d + 2) % 4;
  } else if (leading && side1) {
    q = (d + 1) % 4;
  } else if (leading && side3) {
    q = (d + 3) % 4;
  } else if (leading) {
    q = (d + 2) % 4;
  }
  // Signs of the new quadrant, magnitudes kept: 0 (+, +), 1 (-, +), 2 (-, -), 3 (+, -).
  const std::int32_t mx = std::abs(BallDX);
  const std::int32_t my = std::abs(BallDY);
  BallDX = (q == 0 || q == 3) ? mx : -mx;
  BallDY = (q == 0 || q == 1) ? my : -my;
}

void TForm1::DrawBall() {
  BallImageList->Draw(Canvas(), BallX, BallY, 0);
}

void TForm1::AdvanceBall() {
  if (ServeWait > 0) {
    --ServeWait;  // a served ball waits, neither moved nor redrawn
    return;
  }
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(Bounds(BallX, BallY, BallWidth, BallHeight));
  BallX += BallDX;
  BallY += BallDY;
  DrawBall();
}

void TForm1::ClearStage() {
  ++Stage;
  if (Stage > StageCount) Stage = 1;
  LoadLayout(Stage);
  GameOvers = 0;
  ServeBall();
  WavePlayer3->Play();
}

}  // namespace zb
