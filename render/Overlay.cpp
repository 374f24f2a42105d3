// The game-over overlay (mask ANDed, lettering ORed over the top rows), the
// looks of the picture buttons, and their highlight under the mouse.
#include "app/Form1.h"
#include "game/ButtonAreas.h"

namespace zb {

void TForm1::DrawOverlay() {
  TCanvas& canvas = Canvas();
  canvas.SetCopyMode(cmSrcAnd);
  BitmapList3->Draw(canvas, 0, 0, 0);  // clears the lettering's pixels
  canvas.SetCopyMode(cmSrcPaint);
  BitmapList2->Draw(canvas, 0, 0, 0);  // and gives them its colour
  canvas.SetCopyMode(cmSrcCopy);
}

void TForm1::ShowNormalLook() {
  Image1->Show();
  Image2->Hide();
  Image3->Show();
  Image4->Hide();
}

void TForm1::ShowTitleLook() {
  Image1->Show();
  Image2->Hide();
}

void TForm1::HideAllButtons() {
  Image1->Hide();
  Image2->Hide();
  Image3->Hide();
  Image4->Hide();
}

void TForm1::FormMouseMove(TObject* sender, TShiftState shift, int x, int y) {
  (void)sender;
  (void)shift;
  if (OverlayShown == 0) {
    HideAllButtons();
  } else if (InStartArea(x, y)) {
    Image1->Hide();
    Image2->Show();
  } else if (Stage > 0 && InContinueHighlight(x, y)) {
    Image3->Hide();
    Image4->Show();
  } else {
    Image1->Show();
    Image2->Hide();
    if (Stage > 0) {
      Image3->Show();
      Image4->Hide();
    } else {
      Image3->Hide();
      Image4->Hide();
    }
  }
}

}  // namespace zb
