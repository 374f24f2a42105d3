// The full repaint of the window: the title before the first game, the
// playfield (blocks, bar, ball, counters, spare balls, overlay) from then on.
#include "app/Form1.h"

namespace zb {

void TForm1::FormPaint(TObject* sender) {
  (void)sender;  // the serve calls this directly, with no sender
  TCanvas& canvas = Canvas();
  if (Stage < 1) {
    // Title mode leaves the brush as it is.
    BitmapList1->Draw(canvas, 0, 0, 0);
    ShowTitleLook();
    return;
  }
  // The brush keeps this colour until the next paint: the frame step's erases
  // rely on it.
  canvas.Brush().SetColor(Color());
  canvas.FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
  for (int row = 1; row <= GridRows; ++row) {
    for (int column = 1; column <= GridColumns; ++column) {
      const std::int32_t cell = Block(row, column);
      const TRect r = CellRect(row, column);
      if (cell < 0) {
        canvas.FillRect(r);
      } else {
        // A struck cell (9 or more) asks for a picture the list does not hold
        // and so shows the background.
        BlockImageList->Draw(canvas, r.Left, r.Top, cell);
      }
    }
  }
  BarImageList->Draw(canvas, BarX, BarTop, BarFrame);
  DrawBall();
  DrawScores();
  DrawSpareBalls();
  if (OverlayShown > 0) {
    DrawOverlay();
    ShowNormalLook();
  } else {
    HideAllButtons();
  }
}

}  // namespace zb
