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
  // state, hence the focus check). High bit set while the key is down. Keys
  // asked for within a millisecond of each other (the game reads both arrows in
  // one go) share one round trip to the X server.
  std::int16_t GetKeyState(int virtual_key) override;

 private:
  bool focused_ = false;
  std::int64_t last_query_us_ = -1'000'000;
};

}  // namespace zb
