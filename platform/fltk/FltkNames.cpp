// Menu captions, shortcuts and virtual keys converted to FLTK's names.
#include "platform/fltk/FltkNames.h"

#include <FL/Enumerations.H>

namespace zb {

// Stateless conversions to FLTK's label and key conventions. A shortcut is split into its low
// byte, looked up as a virtual key, and its modifier bits, translated one by one; a lookup result
// of 0 means FLTK has no key for it here and cancels the whole shortcut. In labels, "a@b" becomes
// "a@@b".
std::string MenuLabel(const std::string& caption) {
  std::string label;
  label.reserve(caption.size());
  for (char c : caption) {
    if (c == '@') label += '@';
    label += c;
  }
  return label;
}

int FltkKeyForVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';  // FLTK names letter keys in lower case
  if (vk >= '0' && vk <= '9') return vk;
  // FL_F itself is the base and FL_F + 1 is F1, hence the added one: 0x74 gives FL_F + 5.
  if (vk >= 0x70 && vk <= 0x87) return FL_F + (vk - 0x70 + 1);     // F1 to F24
  if (vk >= 0x60 && vk <= 0x69) return FL_KP + '0' + (vk - 0x60);  // keypad digits
  switch (vk) {
    case 0x08:
      return FL_BackSpace;
    case 0x09:
      return FL_Tab;
    case 0x0D:
      return FL_Enter;
    case 0x1B:
      return FL_Escape;
    case 0x20:
      return ' ';
    case 0x21:
      return FL_Page_Up;
    case 0x22:
      return FL_Page_Down;
    case 0x23:
      return FL_End;
    case 0x24:
      return FL_Home;
    case 0x25:
      return FL_Left;
    case 0x26:
      return FL_Up;
    case 0x27:
      return FL_Right;
    case 0x28:
      return FL_Down;
    case 0x2D:
      return FL_Insert;
    case 0x2E:
      return FL_Delete;
    default:
      return 0;
  }
}

int MenuShortcut(int shortcut) {
  const int key = FltkKeyForVirtualKey(shortcut & 0xFF);
  // Returning before the modifiers are added keeps a keyless shortcut at 0, not a bare modifier
  // value.
  if (key == 0) return 0;
  int modifiers = 0;
  if (shortcut & 0x2000) modifiers |= FL_SHIFT;
  if (shortcut & 0x4000) modifiers |= FL_CTRL;
  if (shortcut & 0x8000) modifiers |= FL_ALT;
  return key | modifiers;
}

}  // namespace zb
