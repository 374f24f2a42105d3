// The form's main menu as the page's menu bar sees it: every item with a
// number, its caption split around the mnemonic, its shortcut's text and its
// enabled state, described as JSON for the page's script; picking an item or
// pressing a shortcut clicks the item.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Menus.h"

namespace zb {

// A caption split around its mnemonic: "ゲーム(&G)" gives "ゲーム(", "G", ")".
// "&&" stands for a literal '&'; without a mnemonic all the text is in Before.
struct TMnemonicCaption {
  std::string Before;
  std::string Key;  // the mnemonic character (a whole UTF-8 sequence), or empty
  std::string After;
};
TMnemonicCaption SplitMnemonic(std::string_view caption);

// `text` as a JSON string, quotes included; UTF-8 passes through as it is.
std::string JsonString(std::string_view text);

class TPageMenu {
 public:
  // Follows `menu` (may be null: an empty bar) until destroyed; `menu` must outlive it.
  explicit TPageMenu(TMainMenu* menu);
  ~TPageMenu();
  TPageMenu(const TPageMenu&) = delete;
  TPageMenu& operator=(const TPageMenu&) = delete;

  // The menu bar as a JSON array of entries, each {"id", "before", "key",
  // "after", "shortcut", "enabled", "items"} (items: the sub-entries), or
  // {"separator": true} for a separator line.
  std::string Describe() const;

  // Clicks item `id` (a number from Describe) when it has no sub-items; the
  // item itself does nothing while disabled. False for no such item.
  bool Click(int id);
  // Clicks the item whose shortcut is `shortcut`. False when no item has it.
  bool ShortCut(int shortcut);

  // Called after any item's caption, shortcut, enabled state or sub-items changed.
  std::function<void()> OnChange;
  // How Click and ShortCut click an item: unassigned, the item's own Click; a
  // host sends the pick through its input door instead.
  std::function<void(TMenuItem&)> OnPick;

 private:
  void Pick(TMenuItem& item);
  void Number(const TMenuItem& parent);
  // Appends the entries of `parent`, numbered from `next_id` in the order Number gives.
  void Describe(const TMenuItem& parent, std::string& out, int& next_id) const;

  TMainMenu* menu_;
  std::vector<TMenuItem*> items_;  // by number
};

}  // namespace zb
