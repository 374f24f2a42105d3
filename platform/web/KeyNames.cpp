// Key codes and virtual keys in both directions, and shortcut texts.
#include "platform/web/KeyNames.h"

#include <array>

namespace zb {

namespace {

struct TNamedKey {
  std::string_view Code;  // KeyboardEvent.code
  int VirtualKey;
  std::string_view Text;  // as a menu shows it
};

// Keys with a name of their own; letters, digits and function keys follow a pattern.
constexpr std::array<TNamedKey, 16> kNamedKeys = {{
    {"Backspace", 0x08, "BkSp"},
    {"Tab", 0x09, "Tab"},
    {"Enter", 0x0D, "Enter"},
    {"Escape", 0x1B, "Esc"},
    {"Space", 0x20, "Space"},
    {"PageUp", 0x21, "PgUp"},
    {"PageDown", 0x22, "PgDn"},
    {"End", 0x23, "End"},
    {"Home", 0x24, "Home"},
    {"ArrowLeft", 0x25, "Left"},
    {"ArrowUp", 0x26, "Up"},
    {"ArrowRight", 0x27, "Right"},
    {"ArrowDown", 0x28, "Down"},
    {"Insert", 0x2D, "Ins"},
    {"Delete", 0x2E, "Del"},
    {"Pause", 0x13, "Pause"},
}};

constexpr int kVkDigit0 = 0x30;
constexpr int kVkLetterA = 0x41;
constexpr int kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;
// The modifier bits start at 0x2000, so the low byte of a shortcut is the virtual key alone.
constexpr int kKeyMask = 0xFF;

// The number in `digits` (one or two decimal digits), or -1.
int SmallNumber(std::string_view digits) {
  // Two digits at most keep the sum below 100, and ruling out an empty text makes digits[0] valid
  // at the end.
  if (digits.empty() || digits.size() > 2) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  // A leading zero is refused, so "F0" and "F01" name no key.
  return digits[0] == '0' ? -1 : n;
}

}  // namespace

int VirtualKeyForCode(std::string_view code) {
  for (const TNamedKey& k : kNamedKeys)
    if (k.Code == code) return k.VirtualKey;
  // The length is tested first, so code[3] exists. "KeyG" gives 0x41 + 6 = 0x47.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return kVkLetterA + (code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return kVkDigit0 + (code[5] - '0');
  if (code.starts_with("F")) {
    const int n = SmallNumber(code.substr(1));
    // "F9" gives 0x70 + 9 - 1 = 0x78; the -1 for a bad number, as from a bare "F", fails the lower
    // bound.
    if (n >= 1 && n <= kFunctionKeys) return kVkF1 + n - 1;
  }
  return 0;
}

std::string ShortCutText(int shortcut) {
  const int key = shortcut & kKeyMask;
  std::string name;
  // Virtual keys of letters and digits equal their ASCII codes, so the key itself is the character
  // to show.
  if (key >= kVkLetterA && key < kVkLetterA + 26) {
    name = static_cast<char>(key);
  } else if (key >= kVkDigit0 && key <= kVkDigit0 + 9) {
    name = static_cast<char>(key);
  } else if (key >= kVkF1 && key < kVkF1 + kFunctionKeys) {
    name = "F" + std::to_string(key - kVkF1 + 1);
  } else {
    for (const TNamedKey& k : kNamedKeys)
      if (k.VirtualKey == key) name = k.Text;
  }
  // Modifiers alone make no text: a key without a name gives an empty result even with Ctrl set.
  if (name.empty()) return {};
  std::string text;
  // The order is fixed whatever the bits: 0x6047 gives "Ctrl+Shift+G".
  if (shortcut & kShortCutCtrl) text += "Ctrl+";
  if (shortcut & kShortCutShift) text += "Shift+";
  if (shortcut & kShortCutAlt) text += "Alt+";
  return text + name;
}

}  // namespace zb
