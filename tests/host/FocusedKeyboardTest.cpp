// The game's key state from the window's key events: held until released,
// repeats kept down, nothing without the focus, the pad's arrows joined in.
#include "platform/fltk/FocusedKeyboard.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

namespace zb {
namespace {

bool Down(TFocusedKeyboard& k, int vk) {
  return (static_cast<std::uint16_t>(k.GetKeyState(vk)) & 0x8000u) != 0;
}

TEST(FocusedKeyboard, KeysAreDownFromPressToRelease) {
  TFocusedKeyboard k;
  k.SetFocused(true);
  EXPECT_FALSE(Down(k, VK_LEFT));
  EXPECT_TRUE(k.KeyPressed(FL_Left));
  EXPECT_TRUE(k.KeyPressed(FL_Right));
  EXPECT_TRUE(Down(k, VK_LEFT));
  EXPECT_TRUE(Down(k, VK_RIGHT));
  EXPECT_EQ(k.GetKeyState(VK_LEFT), static_cast<std::int16_t>(0x8000));
  // The keyboard repeating a held key: still down, and told it is a repeat.
  EXPECT_FALSE(k.KeyPressed(FL_Left));
  EXPECT_TRUE(Down(k, VK_LEFT));
  k.KeyReleased(FL_Left);
  EXPECT_FALSE(Down(k, VK_LEFT));
  EXPECT_TRUE(Down(k, VK_RIGHT));
  // A release of a key never pressed, and keys the game has no name for, change nothing.
  k.KeyReleased(FL_Up);
  k.KeyPressed(FL_Shift_L);
  EXPECT_TRUE(Down(k, VK_RIGHT));
  EXPECT_FALSE(Down(k, 0x07));
  EXPECT_FALSE(Down(k, VK_F9));
}

TEST(FocusedKeyboard, NothingCountsWithoutTheFocus) {
  TFocusedKeyboard k;
  // Presses before the focus comes are not seen.
  k.KeyPressed(FL_Left);
  k.SetFocused(true);
  EXPECT_FALSE(Down(k, VK_LEFT));
  // A key held as the focus leaves is released, and stays so when it returns.
  k.KeyPressed(FL_Right);
  k.SetFocused(false);
  EXPECT_FALSE(Down(k, VK_RIGHT));
  k.SetFocused(true);
  EXPECT_FALSE(Down(k, VK_RIGHT));
}

TEST(FocusedKeyboard, ThePadsArrowsCountAsTheArrowKeysWhileFocused) {
  TFocusedKeyboard k;
  k.SetPadArrows(true, false);
  EXPECT_FALSE(Down(k, VK_LEFT));  // no focus
  k.SetFocused(true);
  EXPECT_TRUE(Down(k, VK_LEFT));
  EXPECT_FALSE(Down(k, VK_RIGHT));
  // Joined with the keys: either holds the arrow down.
  k.KeyPressed(FL_Left);
  k.SetPadArrows(false, true);
  EXPECT_TRUE(Down(k, VK_LEFT));
  EXPECT_TRUE(Down(k, VK_RIGHT));
  k.KeyReleased(FL_Left);
  EXPECT_FALSE(Down(k, VK_LEFT));
  // The pad is the pad's to release: losing the focus only hides it.
  k.SetFocused(false);
  EXPECT_FALSE(Down(k, VK_RIGHT));
  k.SetFocused(true);
  EXPECT_TRUE(Down(k, VK_RIGHT));
}

}  // namespace
}  // namespace zb
