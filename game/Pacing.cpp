// Frame pacing by the millisecond tick, the lost ball and the game-over moment,
// the serve, and installing and removing the idle handler.
#include <cstdint>

#include "app/Form1.h"

namespace zb {

void TForm1::AppIdle(TObject* sender, bool& done) {
  (void)sender;
  done = false;  // keep the idle loop calling while a game runs
  const std::uint32_t now = Application.Ticks().GetTickCount();
  // Unsigned difference: a tick counter that wrapped still gives the time passed.
  if (now - LastTick < FramePeriod) return;
  LastTick = now;
  StepFrame();
  if (BallY < LostLine) return;
  if (Lives != 0) {
    --Lives;
    ServeBall();
    return;
  }
  // Game over: the last frame's scene stays, with the lettering over it.
  RemoveIdleHandler();
  GameStart1->SetEnabled(true);
  if (GameOvers < INT32_MAX) ++GameOvers;
  OverlayShown = 1;
  DrawOverlay();
  ShowNormalLook();
}

void TForm1::ServeBall() {
  // The bar is centred on the outer width, frame included, so it starts a few
  // pixels right of the playfield's centre. Computed wide: the width is the host's.
  BarX = static_cast<std::int32_t>((static_cast<std::int64_t>(Width()) - BarWidth) / 2);
  BallX = ServeX;
  BallY = ServeY;
  BallDX = SlowSpeed;
  BallDY = SlowSpeed;
  ServeWait = ServeDelay;
  UpperContact = 0;
  LowerContact = 0;
  OverlayShown = 0;
  FormPaint(nullptr);
}

void TForm1::InstallIdleHandler() {
  const TMethodEntry* entry = FindMethod("AppIdle");
  Application.OnIdle = std::get<TIdleEvent>(*entry);
}

void TForm1::RemoveIdleHandler() {
  Application.OnIdle = TIdleEvent();
}

bool TForm1::IdleHandlerInstalled() const {
  return static_cast<bool>(Application.OnIdle) && Application.OnIdle.Name() == "AppIdle";
}

}  // namespace zb
