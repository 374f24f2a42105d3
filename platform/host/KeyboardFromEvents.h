// The game's key state, kept from the key press and release events a window
// receives while it has the keyboard focus, with the gamepad's left and right
// held as the arrow keys: keys typed into another window never count. Every
// window host keeps its keys so; each names the keys in its own terms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/Services.h"

namespace zb {

class TKeyboardFromEvents : public IKeyboardState {
 public:
  // The host's name for a virtual key code (0 for a key it cannot name), or
  // null where the host's key events carry the virtual key codes themselves.
  using THostKeyName = int (*)(int virtual_key);

  explicit TKeyboardFromEvents(THostKeyName host_key = nullptr) : host_key_(host_key) {}

  // The window tells the keyboard when it gains and loses the focus. A key held
  // while the focus leaves counts as released.
  void SetFocused(bool focused);
  bool Focused() const { return focused_; }

  // A key (the host's name for it) pressed or released, as the window received
  // it. Ignored while the window lacks the focus. KeyPressed returns false for
  // a key already down (the keyboard repeating a held key).
  bool KeyPressed(int key);
  void KeyReleased(int key);

  // The gamepad's left and right, which count as the arrow keys while the
  // window has the focus.
  void SetPadArrows(bool left, bool right);

  // The key's state as of the last key event (or pad reading): high bit set
  // while it is down. Always up while the window lacks the focus.
  std::int16_t GetKeyState(int virtual_key) override;

 private:
  bool Held(int key) const;

  THostKeyName host_key_;
  bool focused_ = false;
  std::vector<int> held_;  // the keys down, a handful at most
  bool pad_left_ = false;
  bool pad_right_ = false;
};

}  // namespace zb
