// The menu as every window host lists it: entries in order with their depth,
// the item a shortcut runs, and the shortcut's name beside its item.
#include "platform/host/MenuModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace zb {
namespace {

// "ゲーム(&G)" with a start item on F9, a separator, a submenu of one item,
// and an exit item; a second bar entry after it.
struct MenuModelFixture : ::testing::Test {
  TComponent owner{nullptr};
  TMainMenu* menu = new TMainMenu(&owner);
  TMenuItem* game = Item("ゲーム(&G)");
  TMenuItem* start = Item("ゲーム開始(&S)", VK_F9);
  TMenuItem* line = Item("-");
  TMenuItem* more = Item("More");
  TMenuItem* inner = Item("Inner", 0x4000 | 'I');
  TMenuItem* exit = Item("終了(&X)");
  TMenuItem* help = Item("Help");

  TMenuItem* Item(const std::string& caption, int shortcut = 0) {
    auto* item = new TMenuItem(&owner);
    item->SetCaption(caption);
    item->SetShortCut(shortcut);
    return item;
  }

  MenuModelFixture() {
    menu->Items().Add(game);
    for (TMenuItem* item : {start, line, more, exit}) game->Add(item);
    more->Add(inner);
    menu->Items().Add(help);
  }
};

TEST_F(MenuModelFixture, ListsEachItemBeforeTheItemsItOpens) {
  const TMenuModel model(menu);
  std::vector<std::pair<TMenuItem*, int>> listed;
  for (const TMenuEntry& e : model.Entries()) listed.emplace_back(e.Item, e.Depth);
  const std::vector<std::pair<TMenuItem*, int>> expected = {
      {game, 0}, {start, 1}, {line, 1}, {more, 1}, {inner, 2}, {exit, 1}, {help, 0}};
  EXPECT_EQ(listed, expected);
  EXPECT_TRUE(model.Entries()[2].Separator());
  EXPECT_TRUE(model.Entries()[3].OpensSubmenu());
  EXPECT_FALSE(model.Entries()[4].OpensSubmenu());
  EXPECT_TRUE(TMenuModel(nullptr).Entries().empty());
}

TEST_F(MenuModelFixture, ItsShapeChangesWithCaptionsShortcutsAndNestingButNotEnabledStates) {
  TMenuModel model(menu);
  start->SetEnabled(false);
  EXPECT_FALSE(model.ShapeChanged());
  exit->SetCaption("おわり(&X)");
  EXPECT_TRUE(model.ShapeChanged());
  model.Retake();
  EXPECT_FALSE(model.ShapeChanged());
  help->SetShortCut(0x70);
  EXPECT_TRUE(model.ShapeChanged());
  model.Retake();
  game->Remove(line);
  EXPECT_TRUE(model.ShapeChanged());
}

TEST_F(MenuModelFixture, AShortcutRunsTheEnabledItemThatHasIt) {
  const TMenuModel model(menu);
  EXPECT_EQ(model.ShortcutItem(VK_F9), start);
  EXPECT_EQ(model.ShortcutItem(0x4000 | 'I'), inner);  // at any depth
  EXPECT_EQ(model.ShortcutItem(VK_F9 | 0x2000), nullptr);
  EXPECT_EQ(model.ShortcutItem(0), nullptr);
  start->SetEnabled(false);
  EXPECT_EQ(model.ShortcutItem(VK_F9), nullptr);
}

TEST(ShortcutText, NamesTheModifiersThenTheKey) {
  const std::pair<int, const char*> cases[] = {
      {VK_F9, "F9"},
      {0x87, "F24"},
      {0x4000 | 'S', "Ctrl+S"},
      {0x2000 | 0x4000 | 0x8000 | 0x2E, "Shift+Ctrl+Alt+Del"},
      {0x8000 | VK_LEFT, "Alt+Left"},
      {0x63, "Num 3"},
      {'7', "7"},
      {0, ""},
      {0x4000, ""},  // a modifier alone is no shortcut
      {0xFF, ""},    // a key without a name here
  };
  for (const auto& [shortcut, text] : cases) EXPECT_EQ(ShortcutText(shortcut), text) << shortcut;
}

}  // namespace
}  // namespace zb
