// Menus: the item tree, enabled state, shortcuts and clicks.
#include "platform/forms/Menus.h"

#include <algorithm>

#include "platform/graphics/Properties.h"

namespace zb {

// Keeps a tree of menu items linked both ways by plain pointers, so adding, removing and
// destroying an item each update the parent's list and the child's parent pointer together. Edits
// to an item report through StateChanged, which climbs towards the root until it meets a handler.
// A main menu hangs its entries under an invisible root item, and streaming enters the tree
// through GetChildren and SetParentComponent. Destroying an item detaches its sub-items but does
// not delete them.
TMenuItem::~TMenuItem() {
  if (parent_ != nullptr) parent_->Remove(this);
  for (TMenuItem* child : items_) child->parent_ = nullptr;
}

void TMenuItem::StateChanged() {
  // The nearest handler on the way up takes the report, so one on the root hears of changes at any
  // depth unless a lower item has its own. It receives the item that changed, not the one holding
  // the handler.
  for (TMenuItem* m = this; m != nullptr; m = m->parent_)
    if (m->OnStateChange) {
      m->OnStateChange(this);
      break;
    }
}

void TMenuItem::SetCaption(const std::string& c) {
  if (c == caption_) return;
  caption_ = c;
  StateChanged();
}

void TMenuItem::SetShortCut(int s) {
  if (s == shortcut_) return;
  shortcut_ = s;
  StateChanged();
}

void TMenuItem::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  StateChanged();
}

void TMenuItem::Click() {
  if (enabled_) OnClick(this);
}

void TMenuItem::Add(TMenuItem* item) {
  if (item == nullptr || item == this) return;
  // An item placed under one of its own sub-items would make the tree a ring
  // that every walk up or down follows for ever.
  for (const TMenuItem* m = parent_; m != nullptr; m = m->parent_)
    if (m == item)
      throw EInvalidOperation("Menu item " + item->Name() + " cannot go under its own sub-item");
  // Leaving the old parent first keeps an item in one list at a time. Adding it again to the same
  // parent therefore moves it to the end, and both steps report a change.
  if (item->parent_ != nullptr) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  StateChanged();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  StateChanged();
}

TComponent* TMenuItem::GetParentComponent() const {
  // Top-level items name the main menu as their parent, because the root item above them is
  // internal to it.
  if (parent_ != nullptr && parent_->menu_ != nullptr) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  if (auto* menu = dynamic_cast<TMainMenu*>(parent)) {
    menu->Items().Add(this);
  } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  }
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  (void)root;
  for (TMenuItem* child : items_) proc(child);
}

const TPropList& TMenuItem::Properties() const {
  static const TPropList kProps =
      Inherit(TComponent::Properties(),
              {
                  StringProperty<TMenuItem>("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption,
                                            &TMenuItem::CaptionStored),
                  BooleanProperty<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled,
                                             &TMenuItem::EnabledStored),
                  IntegerProperty<TMenuItem>("ShortCut", &TMenuItem::ShortCut,
                                             &TMenuItem::SetShortCut, &TMenuItem::ShortCutStored),
                  EventProperty<TMenuItem>("OnClick", &TMenuItem::OnClick),
              });
  return kProps;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {
  items_->menu_ = this;
}

TMainMenu::~TMainMenu() {
  delete items_;
}

namespace {
// Searches depth first in menu order. An item with sub-items is never the match itself, but its
// sub-items are still searched. Enabled state is not looked at here; Click tests it.
TMenuItem* FindIn(const TMenuItem& m, int shortcut) {
  for (int i = 0; i < m.Count(); ++i) {
    TMenuItem* item = m.Items(i);
    if (item->ShortCut() == shortcut && item->Count() == 0) return item;
    if (TMenuItem* found = FindIn(*item, shortcut)) return found;
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMainMenu::FindShortCut(int shortcut) const {
  // 0 stands for no shortcut, so searching for it would return the first leaf item that has none.
  if (shortcut == 0) return nullptr;
  return FindIn(*items_, shortcut);
}

void TMainMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  (void)root;
  for (int i = 0; i < items_->Count(); ++i) proc(items_->Items(i));
}

}  // namespace zb
