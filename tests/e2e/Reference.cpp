// Expected screens from the headless game with the program's main window.
#include "tests/e2e/Reference.h"

#include <stdexcept>

#include "app/MainForm.h"
#include "platform/forms/Composition.h"
#include "platform/forms/Repaint.h"

namespace zb::e2e {

// Expected screens come from a game driven by a manual clock and held keys. ExpectedScreen builds
// a new game, runs the steps on it and flattens its canvas and visible pictures into one surface.
// The constructor sets the width provider and paints the whole canvas before any step runs.
TReferenceGame::TReferenceGame(int outer_width)
    : outer_width_(outer_width), form_(CreateMainForm(Application)) {
  form_->OuterWidthProvider([this] { return outer_width_; });
  // The window appears: the window system has all of it painted.
  Repaint(form_->Surface().BoundsRect());
}

void TReferenceGame::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Time moves before the idle handler runs, so 100 frames are 1200 ms of game time.
    Clock.Advance(12);
    Application.DoIdle();
  }
}

void TReferenceGame::Repaint(const TRect& area) {
  RepaintExposed(*form_, area);
}

TPixelSurface ShownScreen(const TForm& form) {
  const TPixelSurface& canvas = form.Surface();
  TPixelSurface out(canvas.Width(), canvas.Height(), clBlack);
  for (const TBlit& b : ComposeArea(canvas.BoundsRect(), canvas, VisiblePictures(form))) {
    for (int y = 0; y < b.From.Height(); ++y)
      for (int x = 0; x < b.From.Width(); ++x)
        out.At(b.ToX + x, b.ToY + y) = b.Source->At(b.From.Left + x, b.From.Top + y);
  }
  return out;
}

TPixelSurface ExpectedScreen(const std::function<void(TReferenceGame&)>& steps, int outer_width) {
  TReferenceGame h(outer_width);
  steps(h);
  return ShownScreen(h.Game());
}

void StartFromMenu(TReferenceGame& h) {
  h.StartFromMenu();
}

void LoseWithLeftHeld(TReferenceGame& h) {
  h.Keys.SetArrows(true, false);
  StartFromMenu(h);
  for (int frame = 0; h.IdleInstalled(); ++frame) {
    // Idling stops when the game is lost; the limit, about 60 seconds of game time, keeps the loop
    // finite.
    if (frame > 5000) throw std::runtime_error("the headless game never ended");
    h.RunFrames(1);
  }
  h.Keys.ReleaseAll();
}

}  // namespace zb::e2e
