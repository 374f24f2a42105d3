// Starting and continuing a game: the menu command, the clicks on the Start and
// Continue pictures, and the begin-play sequence both end in.
#include "app/Form1.h"
#include "game/ButtonAreas.h"

namespace zb {

void TForm1::BeginPlay() {
  LoadLayout(Stage);
  ServeBall();
  InstallIdleHandler();
}

void TForm1::GameStart1Click(TObject* sender) {
  (void)sender;
  GameStart1->SetEnabled(false);
  Stage = 1;
  Score = 0;
  Lives = 2;
  // GameOvers is kept: a start from the menu leaves Continue's grant as it was.
  BeginPlay();
}

void TForm1::FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
  (void)sender;
  (void)button;
  (void)shift;
  if ((Stage < 1 || OverlayShown > 0) && InStartArea(x, y)) {
    GameStart1->SetEnabled(false);
    Stage = 1;
    Score = 0;
    Lives = 2;
    GameOvers = 0;  // so the Continue test below does not fire as well
    BeginPlay();
  }
  if (GameOvers > 0 && InContinueClickArea(x, y)) {
    GameStart1->SetEnabled(false);
    Score = 0;
    Lives = GameOvers > 4 ? 2 : 0;
    BeginPlay();  // the stage the game was lost on, rebuilt whole
  }
}

}  // namespace zb
