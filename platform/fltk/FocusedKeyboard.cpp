// Key state from the window's key events, gated by its focus, with the pad's arrows.
#include "platform/fltk/FocusedKeyboard.h"

#include <FL/Enumerations.H>

#include <algorithm>
#include <limits>

#include "platform/fltk/FltkNames.h"

namespace zb {

// Answers key-state queries from a list of held keys, fed by press and release events, plus two
// pad arrow flags. Losing focus empties the list, since a release that happens elsewhere might not
// arrive and the key would stay down.
void TFocusedKeyboard::SetFocused(bool focused) {
  focused_ = focused;
  if (!focused_) held_.clear();
}

bool TFocusedKeyboard::Held(int key) const {
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}

bool TFocusedKeyboard::KeyPressed(int key) {
  if (!focused_ || key == 0) return true;
  // A repeat of a held key returns false and adds no duplicate.
  if (Held(key)) return false;
  held_.push_back(key);
  return true;
}

void TFocusedKeyboard::KeyReleased(int key) {
  std::erase(held_, key);
}

void TFocusedKeyboard::SetPadArrows(bool left, bool right) {
  pad_left_ = left;
  pad_right_ = right;
}

std::int16_t TFocusedKeyboard::GetKeyState(int virtual_key) {
  if (!focused_) return 0;
  const int key = FltkKeyForVirtualKey(virtual_key);
  const bool down =
      (key != 0 && Held(key)) || (key == FL_Left && pad_left_) || (key == FL_Right && pad_right_);
  // The minimum value, -32768, sets just the high bit, which marks a key as down.
  return down ? std::numeric_limits<std::int16_t>::min() : 0;
}

}  // namespace zb
