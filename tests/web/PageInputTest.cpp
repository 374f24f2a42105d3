// The page's keyboard (held keys, and arrows held by a pad or a finger,
// counted only with the focus) and its clock (whole milliseconds wrapping past
// 2 to the 32nd).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/web/PageClock.h"
#include "platform/web/PageKeyboard.h"

namespace zb {
namespace {

bool Held(TPageKeyboard& k, int key) {
  return (k.GetKeyState(key) & 0x8000) != 0;
}

TEST(PageKeyboard, KeysCountFromDownToUpWhileFocused) {
  TPageKeyboard k;
  EXPECT_FALSE(Held(k, VK_LEFT));
  k.KeyDown(VK_LEFT);  // a key event means the page has the focus
  EXPECT_TRUE(k.Focused());
  EXPECT_TRUE(Held(k, VK_LEFT));
  EXPECT_FALSE(Held(k, VK_RIGHT));
  k.KeyUp(VK_LEFT);
  EXPECT_FALSE(Held(k, VK_LEFT));
  k.KeyUp(VK_RIGHT);  // an up without a down changes nothing
  EXPECT_FALSE(Held(k, VK_RIGHT));
}

TEST(PageKeyboard, LosingTheFocusReleasesHeldKeys) {
  TPageKeyboard k;
  k.KeyDown(VK_LEFT);
  k.KeyDown(VK_RIGHT);
  k.SetFocused(false);
  EXPECT_FALSE(Held(k, VK_LEFT));
  // Back with the focus, the keys stay released until pressed again.
  k.SetFocused(true);
  EXPECT_FALSE(Held(k, VK_LEFT));
  EXPECT_FALSE(Held(k, VK_RIGHT));
  k.KeyDown(VK_RIGHT);
  EXPECT_TRUE(Held(k, VK_RIGHT));
}

TEST(PageKeyboard, APadAndAFingerHoldTheArrowsBesideTheKeys) {
  TPageKeyboard k;
  k.SetPadArrows(true, false);
  EXPECT_FALSE(Held(k, VK_LEFT));  // not without the focus
  k.SetFocused(true);
  EXPECT_TRUE(Held(k, VK_LEFT));
  k.SetTouchArrows(false, true);
  EXPECT_TRUE(Held(k, VK_RIGHT));
  // Each lets go of its own only: the key still holds what it holds.
  k.KeyDown(VK_RIGHT);
  k.SetTouchArrows(false, false);
  EXPECT_TRUE(Held(k, VK_RIGHT));
  k.KeyUp(VK_RIGHT);
  EXPECT_FALSE(Held(k, VK_RIGHT));
  k.SetPadArrows(false, false);
  EXPECT_FALSE(Held(k, VK_LEFT));
}

TEST(PageClock, TicksAreWholeMillisecondsWrappingAt32Bits) {
  double now = 4294967295.75;  // one millisecond before the wrap
  TPageClock clock([&now] { return now; });
  EXPECT_EQ(clock.GetTickCount(), 4294967295u);
  EXPECT_EQ(clock.LastTickMilliseconds(), 4294967295);
  now += 12.5;
  EXPECT_EQ(clock.GetTickCount(), 12u);  // wrapped, like the desktop's counter
  EXPECT_EQ(clock.LastTickMilliseconds(), 4294967308);
  EXPECT_EQ(clock.Reads(), 2u);
  EXPECT_EQ(clock.NowMicroseconds(), 4294967308250);
}

}  // namespace
}  // namespace zb
