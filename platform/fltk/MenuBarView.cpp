// Builds FLTK's item table from the form's menu tree and keeps it in step.
#include "platform/fltk/MenuBarView.h"

#include "platform/fltk/FltkNames.h"

namespace zb {

namespace {

// Labels first, entries after, so that no label moves once an entry points at it.
void CollectLabels(const TMenuItem& parent, std::vector<std::string>& labels) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    if (IsMenuSeparator(item.Caption())) continue;
    labels.push_back(MenuLabel(item.Caption()));
    CollectLabels(item, labels);
  }
}

}  // namespace

TMenuBarView::TMenuBarView(Fl_Menu_Bar& bar, TMainMenu* menu, IGameInput& input)
    : bar_(bar), menu_(menu), input_(input) {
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

std::string TMenuBarView::ShapeOf(const TMenuItem& root) {
  std::string shape;
  for (int i = 0; i < root.Count(); ++i) {
    const TMenuItem& item = *root.Items(i);
    shape += item.Caption();
    shape += '\x01';
    shape += std::to_string(item.ShortCut());
    shape += '(' + ShapeOf(item) + ')';
  }
  return shape;
}

void TMenuBarView::Rebuild() {
  auto table = std::make_unique<TTable>();
  if (menu_ != nullptr) {
    const TMenuItem& root = menu_->Items();
    table->Shape = ShapeOf(root);
    CollectLabels(root, table->Labels);
    std::size_t next_label = 0;
    // Appends the entries of `parent`'s items, each submenu closed by an empty entry.
    auto add_level = [&](auto&& self, const TMenuItem& parent) -> void {
      for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        if (IsMenuSeparator(item.Caption())) {
          // FLTK draws a separator as a line under the entry before it.
          if (!table->Entries.empty() && table->Entries.back().text != nullptr)
            table->Entries.back().flags |= FL_MENU_DIVIDER;
          continue;
        }
        Fl_Menu_Item entry{};
        entry.text = table->Labels[next_label++].c_str();
        if (item.Count() > 0) {
          entry.flags = FL_SUBMENU;
        } else {
          entry.shortcut_ = MenuShortcut(item.ShortCut());
          entry.callback_ = &TMenuBarView::Picked;
          entry.user_data_ = const_cast<TMenuItem*>(&item);
        }
        if (!item.Enabled()) entry.flags |= FL_MENU_INACTIVE;
        table->Entries.push_back(entry);
        table->Items.push_back(&item);
        if (item.Count() > 0) {
          self(self, item);
          table->Entries.push_back(Fl_Menu_Item{});
          table->Items.push_back(nullptr);
        }
      }
    };
    add_level(add_level, root);
  }
  table->Entries.push_back(Fl_Menu_Item{});
  table->Items.push_back(nullptr);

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
  if (ShapeOf(menu_->Items()) != table_->Shape) {
    Rebuild();
    return;
  }
  // Only enabled states can differ: set them in place.
  bool changed = false;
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
    changed = true;
  }
  if (changed) bar_.redraw();
}

void TMenuBarView::Picked(Fl_Widget* widget, void* item) {
  static_cast<TMenuBarView*>(widget->user_data())->input_.MenuPick(*static_cast<TMenuItem*>(item));
}

bool TMenuBarView::PressShortcut(int shortcut) {
  if (shortcut == 0) return false;
  // As FLTK does for a key: an entry shown inactive does not answer it.
  for (std::size_t i = 0; i < table_->Items.size(); ++i) {
    const TMenuItem* item = table_->Items[i];
    if (item == nullptr || item->Count() > 0 || item->ShortCut() != shortcut) continue;
    if (!table_->Entries[i].active()) continue;
    Picked(&bar_, const_cast<TMenuItem*>(item));
    return true;
  }
  return false;
}

const Fl_Menu_Item* TMenuBarView::EntryOf(const TMenuItem* item) const {
  for (std::size_t i = 0; i < table_->Items.size(); ++i)
    if (table_->Items[i] == item) return &table_->Entries[i];
  return nullptr;
}

}  // namespace zb
