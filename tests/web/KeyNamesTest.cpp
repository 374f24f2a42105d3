// The page's key codes as virtual keys, and the shortcut texts its menu shows.
#include <gtest/gtest.h>

#include "platform/services/Services.h"
#include "platform/web/KeyNames.h"

namespace zb {
namespace {

TEST(KeyNames, CodesBecomeTheGamesVirtualKeys) {
  const struct {
    const char* code;
    int key;
  } cases[] = {
      {"ArrowLeft", VK_LEFT},
      {"ArrowRight", VK_RIGHT},
      {"ArrowUp", 0x26},
      {"F9", VK_F9},
      {"F1", 0x70},
      {"F24", 0x87},
      {"KeyG", 'G'},
      {"KeyA", 'A'},
      {"Digit0", '0'},
      {"Digit9", '9'},
      {"Escape", 0x1B},
      {"Space", 0x20},
      // Not keys the game names: nothing.
      {"F0", 0},
      {"F25", 0},
      {"F09", 0},
      {"Key", 0},
      {"Keyg", 0},
      {"ShiftLeft", 0},
      {"", 0},
      {"Numpad1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyForCode(c.code), c.key) << c.code;
}

TEST(KeyNames, ShortcutTextsNameModifiersThenTheKey) {
  const struct {
    int shortcut;
    const char* text;
  } cases[] = {
      {VK_F9, "F9"},
      {'S' | kShortCutCtrl, "Ctrl+S"},
      {0x2E | kShortCutShift | kShortCutAlt, "Shift+Alt+Del"},
      {'1' | kShortCutCtrl | kShortCutShift, "Ctrl+Shift+1"},
      {0x87, "F24"},
      {0, ""},
      {0x07 | kShortCutCtrl, ""},  // a key without a name shows no shortcut
  };
  for (const auto& c : cases) EXPECT_EQ(ShortCutText(c.shortcut), c.text) << c.shortcut;
}

}  // namespace
}  // namespace zb
