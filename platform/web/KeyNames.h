// The page's names for keys: the browser's key codes (KeyboardEvent.code) as
// the game's virtual keys, and menu shortcuts as the text a menu shows.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// Modifier bits of a menu shortcut, added to its virtual key.
constexpr int kShortCutShift = 0x2000;
constexpr int kShortCutCtrl = 0x4000;
constexpr int kShortCutAlt = 0x8000;

// The virtual key of a key code ("ArrowLeft", "F9", "KeyG", "Digit1", "Space",
// ...), 0 for a key the game has no name for.
int VirtualKeyForCode(std::string_view code);

// The text a menu shows for a shortcut: the modifiers ("Ctrl+", "Shift+",
// "Alt+") before the key's name ("F9", "G", "Del"); empty for none or for a
// key without a name.
std::string ShortCutText(int shortcut);

}  // namespace zb
