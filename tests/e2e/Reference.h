// What the window should show, taken from the same game run headless: the
// expected screens come from the game's own pictures and painting, so the
// checks hold for stand-in and real pictures alike. This is the one place that
// says which main window the expectations are built from.
#pragma once

#include <functional>

#include "platform/Canvas.h"
#include "tests/support/GameHarness.h"

namespace zb::e2e {

// The client area as the window shows it: the canvas with the visible picture
// controls over it.
TPixelSurface ShownScreen(const TForm& form);

// A headless program whose window is `outer_width` wide with its frame (the
// real window without a window manager has none: 500), after `steps`, as shown.
TPixelSurface ExpectedScreen(const std::function<void(TGameHarness&)>& steps,
                             int outer_width = 500);

// Steps that recur: a start from the menu, and a game lost with the left arrow held.
void StartFromMenu(TGameHarness& h);
void LoseWithLeftHeld(TGameHarness& h);

// The window's background colour, which the game erases with.
TColor WindowColour();

}  // namespace zb::e2e
