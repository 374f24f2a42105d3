// Where a window host sends the gamepad's inputs: the arrows into the keyboard
// kept from key events (counted while the window has the focus), Start to the
// menu's start command, the pointing and pressing through the input door at
// the picture buttons on show. The same doors the keyboard, the mouse and the
// menu use, so that the game cannot tell a pad from them.
#pragma once

#include <functional>

#include "platform/forms/Forms.h"
#include "platform/forms/GameInput.h"
#include "platform/host/KeyboardFromEvents.h"
#include "platform/services/DesktopPad.h"

namespace zb {

// `start` gives the menu's start command as its shortcut would. All must
// outlive the targets.
TPadTargets WindowPadTargets(TKeyboardFromEvents& keyboard, const TForm& form, IGameInput& input,
                             std::function<void()> start);

}  // namespace zb
