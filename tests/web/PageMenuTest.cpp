// The menu as the page's menu bar gets it: captions split at the mnemonic,
// JSON text, the stored form's menu described, and items clicked by number
// or by shortcut.
#include <gtest/gtest.h>

#include "platform/web/KeyNames.h"
#include "platform/web/PageMenu.h"
#include "replay/GameHarness.h"

namespace zb {
namespace {

TEST(PageMenu, CaptionsSplitAroundTheMnemonic) {
  const struct {
    const char* caption;
    const char* before;
    const char* key;
    const char* after;
  } cases[] = {
      {"ゲーム(&G)", "ゲーム(", "G", ")"},
      {"&Start", "", "S", "tart"},
      {"Fish && &Chips", "Fish & ", "C", "hips"},
      {"no mnemonic", "no mnemonic", "", ""},
      {"&&", "&", "", ""},
      {"trailing&", "trailing&", "", ""},
      {"&終了", "", "終", "了"},         // a mnemonic of several bytes stays whole
      {"&A and &B", "", "A", " and B"},  // only the first marks the key
  };
  for (const auto& c : cases) {
    const TMnemonicCaption m = SplitMnemonic(c.caption);
    EXPECT_EQ(m.Before, c.before) << c.caption;
    EXPECT_EQ(m.Key, c.key) << c.caption;
    EXPECT_EQ(m.After, c.after) << c.caption;
  }
}

TEST(PageMenu, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString(std::string("\n\t\x01", 3)), "\"\\u000a\\u0009\\u0001\"");
  EXPECT_EQ(JsonString("ゲーム"), "\"ゲーム\"");
}

TEST(PageMenu, DescribesTheStoredFormsMenuAndFollowsItsStates) {
  TGameHarness h;
  TPageMenu menu(h.Game().Menu());
  int changes = 0;
  menu.OnChange = [&changes] { ++changes; };
  EXPECT_EQ(menu.Describe(),
            "[{\"id\":0,\"before\":\"ゲーム(\",\"key\":\"G\",\"after\":\")\",\"shortcut\":\"\","
            "\"enabled\":true,\"items\":["
            "{\"id\":1,\"before\":\"ゲーム開始(\",\"key\":\"S\",\"after\":\")\",\"shortcut\":"
            "\"F9\",\"enabled\":true,\"items\":[]},"
            "{\"id\":2,\"before\":\"終了(\",\"key\":\"X\",\"after\":\")\",\"shortcut\":\"\","
            "\"enabled\":true,\"items\":[]}]}]");

  // Picking the start item starts a game, which disables the item.
  EXPECT_TRUE(menu.Click(1));
  EXPECT_TRUE(h.IdleInstalled());
  EXPECT_GE(changes, 1);
  EXPECT_NE(menu.Describe().find("\"ゲーム開始(\",\"key\":\"S\",\"after\":\")\",\"shortcut\":"
                                 "\"F9\",\"enabled\":false"),
            std::string::npos);
}

TEST(PageMenu, ClicksOnlyItemsWithoutSubItems) {
  TGameHarness h;
  TPageMenu menu(h.Game().Menu());
  bool closed = false;
  h.Game().OnCloseRequest = [&closed] { closed = true; };
  EXPECT_FALSE(menu.Click(0));  // the top-level entry opens, it does nothing
  EXPECT_FALSE(menu.Click(3));
  EXPECT_FALSE(menu.Click(-1));
  EXPECT_FALSE(h.IdleInstalled());
  EXPECT_TRUE(menu.Click(2));
  EXPECT_TRUE(closed);
}

TEST(PageMenu, ShortcutsClickTheirItemEvenWhenItIgnoresTheClick) {
  TGameHarness h;
  TPageMenu menu(h.Game().Menu());
  EXPECT_FALSE(menu.ShortCut(VK_F9 | kShortCutCtrl));
  EXPECT_FALSE(menu.ShortCut('G' | kShortCutAlt));  // a mnemonic is not a shortcut
  EXPECT_FALSE(h.IdleInstalled());
  EXPECT_TRUE(menu.ShortCut(VK_F9));
  EXPECT_TRUE(h.IdleInstalled());
  // While a game runs the item is disabled: the key is still the item's.
  EXPECT_TRUE(menu.ShortCut(VK_F9));
}

TEST(PageMenu, AnEmptyMenuBar) {
  TPageMenu menu(nullptr);
  EXPECT_EQ(menu.Describe(), "[]");
  EXPECT_FALSE(menu.Click(0));
  EXPECT_FALSE(menu.ShortCut(VK_F9));
}

}  // namespace
}  // namespace zb
