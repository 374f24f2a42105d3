// Expected screens from the headless game.
#include "tests/e2e/Reference.h"

#include <stdexcept>

#include "platform/fltk/Composition.h"

namespace zb::e2e {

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

TPixelSurface ExpectedScreen(const std::function<void(TGameHarness&)>& steps, int outer_width) {
  TGameHarness h(1000, outer_width);
  steps(h);
  return ShownScreen(h.Game());
}

void StartFromMenu(TGameHarness& h) {
  h.Game().GameStart1->Click();
}

void LoseWithLeftHeld(TGameHarness& h) {
  h.Keys.SetArrows(true, false);
  StartFromMenu(h);
  for (int frame = 0; h.IdleInstalled(); ++frame) {
    if (frame > 5000) throw std::runtime_error("the headless game never ended");
    h.RunFrames(1);
  }
  h.Keys.ReleaseAll();
}

TColor WindowColour() {
  TGameHarness h(1000, 500);
  return h.Game().Color();
}

}  // namespace zb::e2e
