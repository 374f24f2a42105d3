// The menu's entries in listing order, its shape, shortcuts and their names.
#include "platform/host/MenuModel.h"

namespace zb {

namespace {

// Modifier bits of a shortcut, beside the virtual key in the low byte.
constexpr int kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

void Collect(const TMenuItem& parent, int depth, std::vector<TMenuEntry>& entries) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    entries.push_back(TMenuEntry{item, depth});
    Collect(*item, depth + 1, entries);
  }
}

std::string ShapeOf(const TMenuItem& root) {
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

// The name of a virtual key as menus write it; empty for one without a name here.
// `prefix` then `number`, built by appending: GCC 12 at -O3 warns falsely
// (-Wrestrict) about a literal + string.
std::string Numbered(const char* prefix, int number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

std::string KeyName(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  if (vk >= 0x70 && vk <= 0x87) return Numbered("F", vk - 0x70 + 1);  // F1 to F24
  if (vk >= 0x60 && vk <= 0x69) return Numbered("Num ", vk - 0x60);   // keypad digits
  switch (vk) {
    case 0x08:
      return "BkSp";
    case 0x09:
      return "Tab";
    case 0x0D:
      return "Enter";
    case 0x1B:
      return "Esc";
    case 0x20:
      return "Space";
    case 0x21:
      return "PgUp";
    case 0x22:
      return "PgDn";
    case 0x23:
      return "End";
    case 0x24:
      return "Home";
    case 0x25:
      return "Left";
    case 0x26:
      return "Up";
    case 0x27:
      return "Right";
    case 0x28:
      return "Down";
    case 0x2D:
      return "Ins";
    case 0x2E:
      return "Del";
    default:
      return {};
  }
}

}  // namespace

TMenuModel::TMenuModel(const TMainMenu* menu) : menu_(menu) {
  Retake();
}

bool TMenuModel::ShapeChanged() const {
  return menu_ != nullptr && ShapeOf(menu_->Items()) != shape_;
}

void TMenuModel::Retake() {
  entries_.clear();
  shape_.clear();
  if (menu_ == nullptr) return;
  Collect(menu_->Items(), 0, entries_);
  shape_ = ShapeOf(menu_->Items());
}

TMenuItem* TMenuModel::ShortcutItem(int shortcut) const {
  if (shortcut == 0) return nullptr;
  for (const TMenuEntry& e : entries_) {
    if (e.Separator() || e.OpensSubmenu() || e.Item->ShortCut() != shortcut) continue;
    if (e.Item->Enabled()) return e.Item;
  }
  return nullptr;
}

std::string ShortcutText(int shortcut) {
  const std::string key = KeyName(shortcut & 0xFF);
  if (key.empty()) return {};
  std::string text;
  if (shortcut & kShift) text += "Shift+";
  if (shortcut & kCtrl) text += "Ctrl+";
  if (shortcut & kAlt) text += "Alt+";
  return text + key;
}

}  // namespace zb
