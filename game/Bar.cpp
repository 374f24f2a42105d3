// The bar: reading the arrow keys and choosing its picture, the ball's bounces
// on its upper and lower contact lines, its facing, and its move with push and lift.
#include "app/Form1.h"

namespace zb {

bool TForm1::KeyDown(int virtual_key) {
  const auto state = static_cast<std::uint16_t>(Application.Keyboard().GetKeyState(virtual_key));
  return (state & 0x8000u) != 0;
}

int TForm1::ReadArrowKeys() {
  int move = 0;
  if (KeyDown(VK_LEFT)) {
    move -= BarStep;
    ++LeftSteps;
    RightSteps = 0;
    LeftInset = 0;
    RightInset = FacingInset;
  }
  if (KeyDown(VK_RIGHT)) {
    move += BarStep;
    LeftSteps = 0;
    ++RightSteps;
    LeftInset = FacingInset;
    RightInset = 0;
  }
  if (LeftSteps > 10) LeftSteps = 1;
  if (RightSteps > 10) RightSteps = 1;
  // A later match wins; with no arrow held the counters keep their values and
  // the picture already shown is chosen again.
  if (LeftSteps >= 1 && LeftSteps <= 5) BarFrame = 2;
  if (LeftSteps >= 6 && LeftSteps <= 10) BarFrame = 3;
  if (RightSteps >= 1 && RightSteps <= 5) BarFrame = 0;
  if (RightSteps >= 6 && RightSteps <= 10) BarFrame = 1;
  return move;
}

void TForm1::BarContact(int move) {
  const std::int32_t ball_right = BallX + BallWidth;
  const std::int32_t ball_bottom = BallY + BallHeight;
  // Re-arm the upper line once the ball is above it and rising.
  if (ball_bottom < BarTop && BallDY < 0) UpperContact = 0;

  if (UpperContact == 0 && BallDY > 0 && ball_bottom >= BarTop) {
    // Touching the span's end counts as a hit.
    if (ball_right < UpperSpanLeft() || UpperSpanRight() < BallX) {
      UpperContact = 1;
    } else {
      BarBounce(move);
    }
  } else if (UpperContact == 1 && ball_right > UpperSpanLeft() && UpperSpanRight() > BallX) {
    BallDX = -BallDX;  // struck the side of the bar's head
    UpperContact = 2;
  } else if (LowerContact == 0 && BallDY > 0 && ball_bottom >= BarTop + LowerContactDrop) {
    if (ball_right < BarX || BarX + BarWidth < BallX) {
      LowerContact = 1;
    } else {
      BarBounce(move);
    }
  } else if (LowerContact == 1 && ball_right >= BarX && BarX + BarWidth >= BallX) {
    BallDX = -BallDX;
    LowerContact = 2;
  }
}

void TForm1::BarBounce(int move) {
  WavePlayer2->Play();
  BallDY = -BallDY;
  // A ball meeting the bar's far end is sent back the way it came.
  if (BallDX > 0 && BallX < BarX) {
    BallDX = -BallDX;
  } else if (BallDX < 0 && BallX + BallWidth >= BarX + BarWidth) {
    BallDX = -BallDX;
  }
  // A bar moving with the ball speeds it up, one moving against it slows it
  // down in the bar's own direction.
  if (move < 0) {
    BallDX = BallDX < 0 ? -FastSpeed : SlowSpeed;
  } else if (move > 0) {
    BallDX = BallDX > 0 ? FastSpeed : -SlowSpeed;
  }
}

void TForm1::FixBarFacing() {
  if (LeftSteps < PrevLeftSteps) {
    LeftInset = 0;
    RightInset = FacingInset;
  }
  if (RightSteps < PrevRightSteps) {
    LeftInset = FacingInset;
    RightInset = 0;
  }
  PrevRightSteps = RightSteps;
  PrevLeftSteps = LeftSteps;
}

void TForm1::MoveBar(int move) {
  if (move == 0) return;
  TCanvas& canvas = Canvas();
  // Erase with the brush as the last playfield paint left it: the head's part
  // of the top rows, then the full width from the lower contact line down.
  canvas.FillRect(Rect(UpperSpanLeft(), BarTop, UpperSpanRight(), BarTop + BarHeight));
  canvas.FillRect(Rect(BarX, BarTop + LowerContactDrop, BarX + BarWidth, BarTop + BarHeight));

  BarX += move;
  if (BarX < 0) {
    BarX = 0;
  } else if (BarX + BarWidth > FieldWidth) {
    BarX = FieldWidth - BarWidth;
  }

  const bool overlaps = BallX + BallWidth >= UpperSpanLeft() && UpperSpanRight() >= BallX;
  if (UpperContact > 0 && BallDY < 0 && overlaps) {
    // Lift a rising ball that the bar's head moves under onto the bar.
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Bounds(BallX, BallY, BallWidth, BallHeight));
    BallY = BarTop - BarHeight;
  }
  if (UpperContact > 0 && BallDY > 0 && overlaps) {
    // Push a falling ball ahead of the bar's head.
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Bounds(BallX, BallY, BallWidth, BallHeight));
    if (LeftSteps > 0) {
      BallX = BarX - BallWidth;
      if (BallX < 0) {
        BallX = 0;
        BarX = BallWidth;
      }
    } else if (RightSteps > 0) {
      BallX = BarX + BarWidth;
      if (BallX + BallWidth > FieldWidth) {
        BallX = FieldWidth - BallWidth;
        BarX = BallX - BarWidth;
      }
    }
    BallX += BallDX;
    BallY += BallDY;
    DrawBall();
  }
  BarImageList->Draw(canvas, BarX, BarTop, BarFrame);
}

}  // namespace zb
