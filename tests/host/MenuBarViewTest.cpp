// The FLTK menu bar built from the form's menu: structure, shortcuts, live
// enabled states, clicks, and rebuilding while a click is being handled.
#include "platform/fltk/MenuBarView.h"

#include <FL/Fl_Menu_Bar.H>
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/GameInput.h"
#include "platform/services/Services.h"

namespace zb {
namespace {

// The door to the game as far as the menu goes: a picked item is clicked, and
// the picks are counted.
struct TPickCounter final : IGameInput {
  int Picks = 0;
  bool Idle() override { return true; }
  void MouseMove(TShiftState, int, int) override {}
  void MouseDown(TMouseButton, TShiftState, int, int) override {}
  void MenuPick(TMenuItem& item) override {
    ++Picks;
    item.Click();
  }
  bool Repaint(const TRect&) override { return false; }
};

// The game's menu: "ゲーム(&G)" holding a start item on F9 and an exit item.
struct MenuFixture : ::testing::Test {
  TPickCounter input;
  TComponent owner{nullptr};
  TMainMenu* menu = new TMainMenu(&owner);
  TMenuItem* game = new TMenuItem(&owner);
  TMenuItem* start = new TMenuItem(&owner);
  TMenuItem* exit = new TMenuItem(&owner);
  int starts = 0;
  int exits = 0;
  Fl_Menu_Bar bar{0, 0, 500, 25};

  MenuFixture() {
    game->SetCaption("ゲーム(&G)");
    start->SetCaption("ゲーム開始(&S)");
    start->SetShortCut(VK_F9);
    start->OnClick = TNotifyEvent([this](TObject*) { ++starts; });
    exit->SetCaption("終了(&X)");
    exit->OnClick = TNotifyEvent([this](TObject*) { ++exits; });
    menu->Items().Add(game);
    game->Add(start);
    game->Add(exit);
  }
};

TEST_F(MenuFixture, BuildsTheSubmenuWithLabelsAndShortcuts) {
  TMenuBarView view(bar, menu, input);
  const Fl_Menu_Item* m = bar.menu();
  ASSERT_NE(m, nullptr);
  // Game submenu, its two items, the submenu's end, the table's end.
  EXPECT_STREQ(m[0].label(), "ゲーム(&G)");
  EXPECT_TRUE(m[0].submenu());
  EXPECT_STREQ(m[1].label(), "ゲーム開始(&S)");
  EXPECT_EQ(m[1].shortcut(), FL_F + 9);
  EXPECT_STREQ(m[2].label(), "終了(&X)");
  EXPECT_EQ(m[2].shortcut(), 0);
  EXPECT_EQ(m[3].label(), nullptr);
  EXPECT_EQ(m[4].label(), nullptr);
  EXPECT_EQ(bar.size(), 5);
}

TEST_F(MenuFixture, PickingClicksTheItemThroughTheGamesInputOnlyWhileEnabled) {
  TMenuBarView view(bar, menu, input);
  const_cast<Fl_Menu_Item*>(view.EntryOf(start))->do_callback(&bar);
  const_cast<Fl_Menu_Item*>(view.EntryOf(exit))->do_callback(&bar);
  EXPECT_EQ(input.Picks, 2);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(exits, 1);

  // Disabling follows at once, in place, and FLTK's shortcut test skips the item.
  const Fl_Menu_Item* entry = view.EntryOf(start);
  start->SetEnabled(false);
  EXPECT_EQ(view.EntryOf(start), entry);
  EXPECT_FALSE(entry->active());
  start->SetEnabled(true);
  EXPECT_TRUE(entry->active());
}

TEST_F(MenuFixture, OnlyAChangeOfTheBarsOwnEntriesDrawsTheBarAgain) {
  TMenuBarView view(bar, menu, input);
  bar.clear_damage();
  // An entry of the submenu: drawn when the submenu opens, not on the bar.
  start->SetEnabled(false);
  start->SetEnabled(true);
  EXPECT_EQ(bar.damage(), 0);
  game->SetEnabled(false);
  EXPECT_NE(bar.damage(), 0);
  EXPECT_FALSE(view.EntryOf(game)->active());
}

TEST_F(MenuFixture, AShortcutClicksTheEnabledItemThatHasIt) {
  TMenuBarView view(bar, menu, input);
  EXPECT_TRUE(view.PressShortcut(VK_F9));
  EXPECT_EQ(input.Picks, 1);
  EXPECT_EQ(starts, 1);
  // Another key, the same key with a modifier, or no key at all: nothing.
  EXPECT_FALSE(view.PressShortcut(VK_F9 | 0x2000));
  EXPECT_FALSE(view.PressShortcut(0x77));
  EXPECT_FALSE(view.PressShortcut(0));
  // Disabled, the item does not answer its key, as FLTK's own test skips it.
  start->SetEnabled(false);
  EXPECT_FALSE(view.PressShortcut(VK_F9));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(exits, 0);
}

TEST_F(MenuFixture, CaptionChangeInsideAClickRebuildsSafely) {
  TMenuBarView view(bar, menu, input);
  // The handler renames its own item while FLTK is still inside the callback
  // picked from the old table; the old table must stay readable until released.
  start->OnClick = TNotifyEvent([this](TObject*) { start->SetCaption("もう一度(&S)"); });
  const Fl_Menu_Item* old_entry = view.EntryOf(start);
  old_entry->do_callback(&bar);
  EXPECT_STREQ(old_entry->label(), "ゲーム開始(&S)");  // still the old, intact table
  view.ReleaseRetired();
  EXPECT_STREQ(view.EntryOf(start)->label(), "もう一度(&S)");
  EXPECT_EQ(bar.menu(), view.EntryOf(game));
}

TEST_F(MenuFixture, SeparatorsBecomeDividersAndItemsFollowStructureChanges) {
  TMenuBarView view(bar, menu, input);
  auto* line = new TMenuItem(&owner);
  line->SetCaption("-");
  game->Remove(exit);
  game->Add(line);
  game->Add(exit);
  EXPECT_TRUE(view.EntryOf(start)->flags & FL_MENU_DIVIDER);
  EXPECT_EQ(view.EntryOf(line), nullptr);
  EXPECT_STREQ(view.EntryOf(start)->next()->label(), "終了(&X)");
  EXPECT_EQ(bar.size(), 5);
}

}  // namespace
}  // namespace zb
