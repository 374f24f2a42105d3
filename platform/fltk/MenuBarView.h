// The form's main menu shown in an FLTK menu bar: labels, shortcuts and enabled
// states follow the menu items as they change; picking an item clicks it.
#pragma once

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/GameInput.h"
#include "platform/forms/Menus.h"
#include "platform/host/MenuModel.h"

namespace zb {

class TMenuBarView {
 public:
  // Shows `menu` (may be null: an empty bar) in `bar`; an item picked reaches
  // the game through `input`. All three must outlive the view.
  TMenuBarView(Fl_Menu_Bar& bar, TMainMenu* menu, IGameInput& input);
  ~TMenuBarView();
  TMenuBarView(const TMenuBarView&) = delete;
  TMenuBarView& operator=(const TMenuBarView&) = delete;

  // Frees item tables replaced while FLTK might still have been reading them
  // (a rebuild from inside a menu callback). Call between events.
  void ReleaseRetired() { retired_.clear(); }

  // What the menu's keyboard shortcut `shortcut` (a virtual key with the
  // form's modifier bits) does: clicks the enabled item that has it. Returns
  // whether one did.
  bool PressShortcut(int shortcut);

  // The FLTK entry of `item`, or null (for tests of the wiring).
  const Fl_Menu_Item* EntryOf(const TMenuItem* item) const;

 private:
  // One built table: the labels it points into and the entries.
  struct TTable {
    std::vector<std::string> Labels;
    std::vector<Fl_Menu_Item> Entries;
    std::vector<const TMenuItem*> Items;  // the menu item of each entry (null for markers)
    std::vector<bool> OnBar;              // whether the entry is drawn on the bar itself

    void Add(const Fl_Menu_Item& entry, const TMenuItem* item, bool on_bar) {
      Entries.push_back(entry);
      Items.push_back(item);
      OnBar.push_back(on_bar);
    }
  };

  void Rebuild();
  void ItemChanged(TMenuItem* item);
  static void Picked(Fl_Widget* widget, void* item);

  Fl_Menu_Bar& bar_;
  TMainMenu* menu_;
  TMenuModel model_;
  IGameInput& input_;
  std::unique_ptr<TTable> table_;
  std::vector<std::unique_ptr<TTable>> retired_;
};

}  // namespace zb
