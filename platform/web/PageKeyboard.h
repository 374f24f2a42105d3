// The game's key state from the page's key events: a key counts as held from
// its keydown to its keyup, and only while the page has the focus; losing the
// focus releases every held key, since its keyup goes to another window. A
// gamepad's left and right, and a finger steering the bar, hold the arrow keys
// too, under the same focus.
#pragma once

#include <cstdint>

#include "platform/headless/HeldKeys.h"
#include "platform/services/Services.h"

namespace zb {

class TPageKeyboard final : public IKeyboardState {
 public:
  // A key event reached the page, so the page has the focus.
  void KeyDown(int virtual_key);
  void KeyUp(int virtual_key) { held_.SetKey(virtual_key, false); }
  // The page gained or lost the focus.
  void SetFocused(bool focused);
  bool Focused() const { return focused_; }

  // The arrows a gamepad holds, and those a finger on the page holds.
  void SetPadArrows(bool left, bool right) { pad_.SetArrows(left, right); }
  void SetTouchArrows(bool left, bool right) { touch_.SetArrows(left, right); }

  // High bit set while the key is held, by a key, a pad or a finger, and the
  // page has the focus.
  std::int16_t GetKeyState(int virtual_key) override;

 private:
  THeldKeys held_;
  THeldKeys pad_;
  THeldKeys touch_;
  bool focused_ = false;
};

}  // namespace zb
