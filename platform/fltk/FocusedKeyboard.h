// The game's key state from the real keyboard, counted only while the game
// window has the keyboard focus: keys typed into another window never count.
#pragma once

#include <cstdint>

#include "platform/Services.h"

namespace zb {

class TFocusedKeyboard final : public IKeyboardState {
 public:
  // The window tells the keyboard when it gains and loses the focus.
  void SetFocused(bool focused) { focused_ = focused; }
  bool Focused() const { return focused_; }

  // Asks the window system for the key at this moment (FLTK reports the global
  // state, hence the focus check). High bit set while the key is down.
  std::int16_t GetKeyState(int virtual_key) override;

 private:
  bool focused_ = false;
};

}  // namespace zb
