// The form's names in FLTK's terms: menu captions become menu labels (the '&'
// mnemonic carries over as it is), virtual keys and shortcuts become FLTK keys.
#pragma once

#include <string>

#include "platform/host/MenuModel.h"

namespace zb {

// The FLTK label for a menu caption. FLTK marks the mnemonic with '&' and a
// literal '&' with "&&" just as the captions do; only '@', which FLTK reads as
// the start of a symbol, needs doubling.
std::string MenuLabel(const std::string& caption);

// The FLTK shortcut (key plus FL_SHIFT / FL_CTRL / FL_ALT) for a virtual-key
// shortcut with the modifier bits 0x2000 Shift, 0x4000 Ctrl and 0x8000 Alt; 0 for
// none or for a key FLTK cannot name.
int MenuShortcut(int shortcut);

// The FLTK key for a virtual key code, 0 for one it cannot name.
int FltkKeyForVirtualKey(int virtual_key);

}  // namespace zb
