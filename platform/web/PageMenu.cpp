// Numbering, describing and clicking the menu's items for the page.
#include "platform/web/PageMenu.h"

#include <algorithm>
#include <cstdio>

#include "platform/web/KeyNames.h"

namespace zb {

namespace {

// A caption of a single '-' is a separator line, not an item.
bool IsSeparator(const TMenuItem& item) {
  return item.Caption() == "-";
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

}  // namespace

TMnemonicCaption SplitMnemonic(std::string_view caption) {
  TMnemonicCaption out;
  // Text goes to Before until a mnemonic is found, then to After.
  std::string* part = &out.Before;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    // An '&' that ends the caption marks nothing and stays as text.
    if (c != '&' || i + 1 >= caption.size()) {
      *part += c;
    } else if (caption[i + 1] == '&') {
      *part += '&';
      ++i;
    } else if (out.Key.empty() && part == &out.Before) {
      // A sequence cut off by the end of the caption is limited to the bytes that remain.
      const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(caption[i + 1])),
                                     caption.size() - i - 1);
      out.Key = std::string(caption.substr(i + 1, n));
      // This leaves i on the key's last byte; the loop's own step then moves past it.
      i += n;
      part = &out.After;
    }
    // A second mnemonic marker is dropped, as the menu shows only one.
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

TPageMenu::TPageMenu(TMainMenu* menu) : menu_(menu) {
  // Without a menu items_ stays empty, so Click refuses every number.
  if (menu_ == nullptr) return;
  Number(menu_->Items());
  // Any change may add or remove items, so the numbers are rebuilt before OnChange runs: a
  // Describe called from there then gives ids that Click resolves to the same items.
  menu_->Items().OnStateChange = [this](TMenuItem*) {
    items_.clear();
    Number(menu_->Items());
    if (OnChange) OnChange();
  };
}

TPageMenu::~TPageMenu() {
  // The handler captures this object, and the menu outlives it.
  if (menu_ != nullptr) menu_->Items().OnStateChange = nullptr;
}

void TPageMenu::Number(const TMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // Separators take no number here or in Describe; the two walks must skip the same entries or a
    // click would reach the wrong item.
    if (IsSeparator(*item)) continue;
    // A parent comes before its sub-items: a first menu with two items takes 0, 1 and 2, and the
    // next menu 3.
    items_.push_back(item);
    Number(*item);
  }
}

std::string TPageMenu::Describe() const {
  std::string out;
  if (menu_ == nullptr) return "[]";
  int next_id = 0;
  Describe(menu_->Items(), out, next_id);
  return out;
}

void TPageMenu::Describe(const TMenuItem& parent, std::string& out, int& next_id) const {
  out += '[';
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    if (i > 0) out += ',';
    if (IsSeparator(item)) {
      out += "{\"separator\":true}";
      continue;
    }
    // The counter is shared by reference through the recursion, and the id is taken before the
    // sub-items are described, which matches the order of Number.
    const int id = next_id++;
    const TMnemonicCaption caption = SplitMnemonic(item.Caption());
    out += "{\"id\":" + std::to_string(id);
    out += ",\"before\":" + JsonString(caption.Before);
    out += ",\"key\":" + JsonString(caption.Key);
    out += ",\"after\":" + JsonString(caption.After);
    out += ",\"shortcut\":" + JsonString(ShortCutText(item.ShortCut()));
    out += item.Enabled() ? ",\"enabled\":true" : ",\"enabled\":false";
    out += ",\"items\":";
    Describe(item, out, next_id);
    out += '}';
  }
  out += ']';
}

bool TPageMenu::Click(int id) {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (id < 0 || static_cast<std::size_t>(id) >= items_.size()) return false;
  TMenuItem* item = items_[static_cast<std::size_t>(id)];
  // An entry with sub-items has a number too, but picking it does nothing.
  if (item->Count() > 0) return false;
  Pick(*item);
  return true;
}

bool TPageMenu::ShortCut(int shortcut) {
  // The lookup is the menu's own and does not use the numbers.
  TMenuItem* item = menu_ != nullptr ? menu_->FindShortCut(shortcut) : nullptr;
  if (item == nullptr) return false;
  Pick(*item);
  return true;
}

void TPageMenu::Pick(TMenuItem& item) {
  // An assigned OnPick replaces the item's Click, so the host has to pass the click on itself.
  if (OnPick) {
    OnPick(item);
  } else {
    item.Click();
  }
}

}  // namespace zb
