// Native menus and accelerators built from the menu model, kept in step with it.
#include "platform/win32/MenuBar.h"

#include <string>

#include "platform/win32/WideText.h"

namespace zb {

namespace {

// Modifier bits of a shortcut, beside the virtual key in the low byte.
constexpr int kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

// MF_ENABLED is zero, so an enabled item adds no bit when this is ORed with MF_POPUP, MF_STRING or
// MF_BYPOSITION.
UINT StateFlags(const TMenuItem& item) {
  return item.Enabled() ? MF_ENABLED : MF_GRAYED;
}

// The item's text: its caption, with its mnemonic as it is, and the shortcut
// after a tab, where the menu shows it right-aligned.
std::wstring ItemText(const TMenuItem& item) {
  std::string text = item.Caption();
  const std::string shortcut = ShortcutText(item.ShortCut());
  if (!shortcut.empty()) text += "\t" + shortcut;
  return Utf16(text);
}

}  // namespace

TMenuBar::TMenuBar(TMainMenu* menu, IGameInput& input) : menu_(menu), model_(menu), input_(input) {
  // The hook captures this object, so the destructor must clear it before the menu bar is gone.
  if (menu_ != nullptr) menu_->Items().OnStateChange = [this](TMenuItem*) { ItemChanged(); };
  Rebuild();
}

TMenuBar::~TMenuBar() {
  if (menu_ != nullptr) menu_->Items().OnStateChange = nullptr;
  // The bar comes off a window that still exists before Destroy frees it, so the window never
  // holds a destroyed menu.
  if (window_ != nullptr && IsWindow(window_)) SetMenu(window_, nullptr);
  Destroy();
}

void TMenuBar::Destroy() {
  if (bar_ != nullptr) DestroyMenu(bar_);  // its submenus with it
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  bar_ = nullptr;
  accelerators_ = nullptr;
}

void TMenuBar::AttachTo(HWND window) {
  window_ = window;
  SetMenu(window_, bar_);
}

void TMenuBar::Rebuild() {
  // The old handles stay alive until the window has the new bar; SetMenu does not destroy the menu
  // it replaces, so that is done last.
  HMENU old_bar = bar_;
  HACCEL old_accelerators = accelerators_;
  bar_ = menu_ != nullptr ? CreateMenu() : nullptr;
  accelerators_ = nullptr;
  places_.clear();
  std::vector<ACCEL> keys;
  std::vector<HMENU> open{bar_};  // the menu of each depth down to the current one
  std::vector<UINT> counts{0};    // how many entries each of them holds so far
  const std::vector<TMenuEntry>& entries = model_.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TMenuEntry& e = entries[i];
    // Entries come parent first. Cutting the stack to Depth + 1 closes deeper menus: after an
    // entry at depth 2, one at depth 0 leaves just the bar. A deeper entry must directly follow
    // its submenu's opener or a sibling's subtree, or the stack would be padded with null menus.
    open.resize(static_cast<std::size_t>(e.Depth) + 1);
    counts.resize(open.size());
    HMENU parent = open.back();
    // Separators take a position too, because Windows counts them when ItemChanged looks entries
    // up by position.
    places_.push_back(TPlace{parent, counts.back()++});
    // Entry 0 gets command 1. Separators and submenus use up a number as well, so Command can turn
    // an id straight back into an index.
    const auto command = static_cast<UINT_PTR>(i + 1);
    if (e.Separator()) {
      AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
    } else if (e.OpensSubmenu()) {
      HMENU submenu = CreatePopupMenu();
      AppendMenuW(parent, MF_POPUP | StateFlags(*e.Item), reinterpret_cast<UINT_PTR>(submenu),
                  ItemText(*e.Item).c_str());
      open.push_back(submenu);
      counts.push_back(0);
    } else {
      AppendMenuW(parent, MF_STRING | StateFlags(*e.Item), command, ItemText(*e.Item).c_str());
      const int shortcut = e.Item->ShortCut();
      if (!ShortcutText(shortcut).empty()) {
        BYTE flags = FVIRTKEY;
        if (shortcut & kShift) flags |= FSHIFT;
        if (shortcut & kCtrl) flags |= FCONTROL;
        if (shortcut & kAlt) flags |= FALT;
        // For example, 0x404E (Ctrl+N) becomes key 0x4E with FVIRTKEY and FCONTROL.
        keys.push_back(
            ACCEL{flags, static_cast<WORD>(shortcut & 0xFF), static_cast<WORD>(command)});
      }
    }
  }
  if (!keys.empty())
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
  if (window_ != nullptr) {
    SetMenu(window_, bar_);
    DrawMenuBar(window_);
  }
  if (old_bar != nullptr) DestroyMenu(old_bar);
  if (old_accelerators != nullptr) DestroyAcceleratorTable(old_accelerators);
}

// A changed shape needs the model retaken before Rebuild, which reads its entries. Otherwise
// places_ still matches the entries index for index, and states are updated in place.
void TMenuBar::ItemChanged() {
  if (menu_ == nullptr) return;
  if (model_.ShapeChanged()) {
    model_.Retake();
    Rebuild();
    return;
  }
  // Only enabled states can differ: set them in place.
  bool bar_changed = false;
  const std::vector<TMenuEntry>& entries = model_.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Separator()) continue;
    const TPlace& place = places_[i];
    const UINT state = GetMenuState(place.Menu, place.Position, MF_BYPOSITION);
    // For a submenu the high byte of the state holds its item count, so only the two disabling
    // bits are tested.
    const bool shown_enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
    if (shown_enabled == entries[i].Item->Enabled()) continue;
    EnableMenuItem(place.Menu, place.Position, MF_BYPOSITION | StateFlags(*entries[i].Item));
    // Entries at depth 0 are visible on the bar and need a redraw; deeper ones are drawn when
    // their menu opens.
    if (entries[i].Depth == 0) bar_changed = true;
  }
  if (bar_changed && window_ != nullptr) DrawMenuBar(window_);
}

bool TMenuBar::Command(int id) {
  const std::vector<TMenuEntry>& entries = model_.Entries();
  // Valid ids run from 1 to the entry count; 0 would wrap around as an index.
  if (id < 1 || static_cast<std::size_t>(id) > entries.size()) return false;
  const TMenuEntry& e = entries[static_cast<std::size_t>(id) - 1];
  if (e.Separator() || e.OpensSubmenu() || !e.Item->Enabled()) return false;
  input_.MenuPick(*e.Item);
  return true;
}

bool TMenuBar::PressShortcut(int shortcut) {
  TMenuItem* item = model_.ShortcutItem(shortcut);
  if (item == nullptr) return false;
  input_.MenuPick(*item);
  return true;
}

}  // namespace zb
