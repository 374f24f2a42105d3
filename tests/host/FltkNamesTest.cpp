// Menu captions and virtual-key shortcuts in FLTK's terms.
#include "platform/fltk/FltkNames.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include "platform/services/Services.h"

namespace zb {
namespace {

TEST(FltkNames, ShortcutsCarryKeyAndModifiers) {
  struct Case {
    int shortcut;
    int expected;
  };
  const Case cases[] = {
      {VK_F9, FL_F + 9},
      {0x70, FL_F + 1},
      {0x87, FL_F + 24},
      {0x4000 | 'S', FL_CTRL | 's'},
      {0x2000 | 0x4000 | 'Q', FL_SHIFT | FL_CTRL | 'q'},
      {0x8000 | 'X', FL_ALT | 'x'},
      {0x2E, FL_Delete},
      {'7', '7'},
      {VK_LEFT, FL_Left},
      {0, 0},
      {0x4000, 0},  // a modifier alone is no shortcut
      {0xFF, 0},    // a key FLTK cannot name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuShortcut(c.shortcut), c.expected) << std::hex << c.shortcut;
  }
}

TEST(FltkNames, LabelsKeepMnemonicsAndEscapeSymbols) {
  EXPECT_EQ(MenuLabel("ゲーム開始(&S)"), "ゲーム開始(&S)");
  EXPECT_EQ(MenuLabel("Save && quit"), "Save && quit");
  EXPECT_EQ(MenuLabel("mail@home"), "mail@@home");  // '@' would start an FLTK symbol
  EXPECT_TRUE(IsMenuSeparator("-"));
  EXPECT_FALSE(IsMenuSeparator("--"));
}

}  // namespace
}  // namespace zb
