// The gamepad's targets in a window host.
#include "platform/host/WindowPadTargets.h"

#include <utility>
#include <vector>

#include "platform/forms/Composition.h"

namespace zb {

// Wraps the window's keyboard, form and input door in closures holding references, so each call
// sees the focus and buttons of that moment; only the start command is moved in and kept.
TPadTargets WindowPadTargets(TKeyboardFromEvents& keyboard, const TForm& form, IGameInput& input,
                             std::function<void()> start) {
  TPadTargets targets;
  targets.Focused = [&keyboard] { return keyboard.Focused(); };
  targets.Arrows = [&keyboard](bool left, bool right) { keyboard.SetPadArrows(left, right); };
  targets.Start = std::move(start);
  targets.Buttons = [&form] {
    std::vector<TRect> buttons;
    // Bounds are copied, so the list stays usable after the form changes.
    for (const TPictureLayer& layer : VisiblePictures(form)) buttons.push_back(layer.Bounds);
    return buttons;
  };
  targets.Point = [&input](TPoint p) { input.MouseMove(0, p.X, p.Y); };
  targets.Click = [&input](TPoint p) { input.MouseDown(mbLeft, 0, p.X, p.Y); };
  return targets;
}

}  // namespace zb
