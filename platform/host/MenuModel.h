// The form's main menu as every window host shows it: its entries in the order
// a menu bar lists them, whether the menu has changed shape since they were
// taken, the item a keyboard shortcut runs, and how a shortcut is written
// beside its item. The hosts turn the entries into their own menus.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Menus.h"

namespace zb {

// A caption of a single '-' is a separator line, not an item.
inline bool IsMenuSeparator(const std::string& caption) {
  return caption == "-";
}

// One item of the menu where a host lists it.
struct TMenuEntry {
  TMenuItem* Item = nullptr;
  int Depth = 0;  // 0: on the menu bar; 1: in the menu a bar entry opens; and so on

  bool Separator() const { return IsMenuSeparator(Item->Caption()); }
  bool OpensSubmenu() const { return Item->Count() > 0; }
};

class TMenuModel {
 public:
  // Takes the entries of `menu` (null: a menu bar without entries), which
  // must outlive the model.
  explicit TMenuModel(const TMainMenu* menu);

  // Every item below the menu's root, each followed by the items it opens
  // (one level deeper), separators included, as taken last.
  const std::vector<TMenuEntry>& Entries() const { return entries_; }

  // Whether a caption, a shortcut or the nesting has changed since the entries
  // were taken: the host then builds its menu anew, after Retake. Otherwise
  // only enabled states can differ, which the host sets in place.
  bool ShapeChanged() const;
  void Retake();

  // The enabled item without sub-items whose shortcut is `shortcut` (a virtual
  // key with the form's modifier bits), or null: what the key runs.
  TMenuItem* ShortcutItem(int shortcut) const;

 private:
  const TMainMenu* menu_;
  std::vector<TMenuEntry> entries_;
  std::string shape_;  // captions, shortcuts and nesting the entries were taken from
};

// A shortcut as a menu writes it beside its item: the modifiers, then the key
// ("F9", "Ctrl+S", "Shift+Alt+Del"); empty for none or a key without a name.
std::string ShortcutText(int shortcut);

}  // namespace zb
