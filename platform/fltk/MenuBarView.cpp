// Builds FLTK's item table from the form's menu tree and keeps it in step.
#include "platform/fltk/MenuBarView.h"

#include "platform/fltk/FltkNames.h"

namespace zb {

TMenuBarView::TMenuBarView(Fl_Menu_Bar& bar, TMainMenu* menu, IGameInput& input)
    : bar_(bar), menu_(menu), model_(menu), input_(input) {
  bar_.user_data(this);  // how a picked entry finds its way to the game
  if (menu_ != nullptr) {
    menu_->Items().OnStateChange = [this](TMenuItem* item) { ItemChanged(item); };
  }
  Rebuild();
}

TMenuBarView::~TMenuBarView() {
  if (menu_ != nullptr) menu_->Items().OnStateChange = nullptr;
  bar_.menu(nullptr);
}

void TMenuBarView::Rebuild() {
  auto table = std::make_unique<TTable>();
  // Labels first, entries after, so that no label moves once an entry points at it.
  for (const TMenuEntry& e : model_.Entries())
    if (!e.Separator()) table->Labels.push_back(MenuLabel(e.Item->Caption()));
  std::size_t next_label = 0;
  int depth = 0;
  for (const TMenuEntry& e : model_.Entries()) {
    // Each submenu is closed by an empty entry.
    for (; depth > e.Depth; --depth) table->Add(Fl_Menu_Item{}, nullptr, false);
    if (e.Separator()) {
      // FLTK draws a separator as a line under the entry before it.
      if (!table->Entries.empty() && table->Entries.back().text != nullptr)
        table->Entries.back().flags |= FL_MENU_DIVIDER;
      continue;
    }
    const TMenuItem& item = *e.Item;
    Fl_Menu_Item entry{};
    entry.text = table->Labels[next_label++].c_str();
    if (e.OpensSubmenu()) {
      entry.flags = FL_SUBMENU;
      depth = e.Depth + 1;
    } else {
      entry.shortcut_ = MenuShortcut(item.ShortCut());
      entry.callback_ = &TMenuBarView::Picked;
      entry.user_data_ = e.Item;
    }
    if (!item.Enabled()) entry.flags |= FL_MENU_INACTIVE;
    table->Add(entry, &item, e.Depth == 0);
  }
  for (; depth > 0; --depth) table->Add(Fl_Menu_Item{}, nullptr, false);
  table->Add(Fl_Menu_Item{}, nullptr, false);

  // FLTK only reads the table it is given; the old one is kept until the next
  // quiet moment, since this may run inside a callback picked from it.
  bar_.menu(table->Entries.data());
  if (table_) retired_.push_back(std::move(table_));
  table_ = std::move(table);
  bar_.redraw();
}

void TMenuBarView::ItemChanged(TMenuItem* item) {
  (void)item;
  if (menu_ == nullptr) return;
  if (model_.ShapeChanged()) {
    model_.Retake();
    Rebuild();
    return;
  }
  // Only enabled states can differ: set them in place. The bar is drawn anew
  // only when one of its own entries changed: a submenu's entries are drawn
  // when it opens, so starting or ending a game (which enables or disables the
  // start entry) does not draw the bar's text again.
  bool changed_on_bar = false;
  for (std::size_t i = 0; i < table_->Entries.size(); ++i) {
    const TMenuItem* m = table_->Items[i];
    if (m == nullptr) continue;
    Fl_Menu_Item& entry = table_->Entries[i];
    if (m->Enabled() == (entry.active() != 0)) continue;
    if (m->Enabled()) {
      entry.activate();
    } else {
      entry.deactivate();
    }
    if (table_->OnBar[i]) changed_on_bar = true;
  }
  if (changed_on_bar) bar_.redraw();
}

void TMenuBarView::Picked(Fl_Widget* widget, void* item) {
  static_cast<TMenuBarView*>(widget->user_data())->input_.MenuPick(*static_cast<TMenuItem*>(item));
}

bool TMenuBarView::PressShortcut(int shortcut) {
  // As FLTK does for a key: an entry shown inactive does not answer it.
  TMenuItem* item = model_.ShortcutItem(shortcut);
  if (item == nullptr) return false;
  Picked(&bar_, item);
  return true;
}

const Fl_Menu_Item* TMenuBarView::EntryOf(const TMenuItem* item) const {
  for (std::size_t i = 0; i < table_->Items.size(); ++i)
    if (table_->Items[i] == item) return &table_->Entries[i];
  return nullptr;
}

}  // namespace zb
