// The game's key state in the FLTK window: the keys kept from its key events
// while it has the focus (platform/host/KeyboardFromEvents.h), named as FLTK
// names them.
#pragma once

#include "platform/fltk/FltkNames.h"
#include "platform/host/KeyboardFromEvents.h"

namespace zb {

class TFocusedKeyboard final : public TKeyboardFromEvents {
 public:
  TFocusedKeyboard() : TKeyboardFromEvents(&FltkKeyForVirtualKey) {}
};

}  // namespace zb
