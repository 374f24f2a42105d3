// Reading the scale from --scale, GDK_SCALE, the X resource Xft.dpi and a screen's DPI.
#include "platform/services/DesktopScale.h"

#include <algorithm>
#include <charconv>

namespace zb {

namespace {

// Larger numbers are cut here before any arithmetic, so none can overflow.
constexpr long kLargestRead = 1'000'000;

// `text` as a whole number of plain digits, at most kLargestRead; nothing otherwise.
std::optional<long> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return std::min(value, kLargestRead);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The value of resource `name` in the resource database text: lines of
// "name:\tvalue"; the last line naming it wins, as in the database itself.
std::optional<std::string_view> Resource(std::string_view resources, std::string_view name) {
  std::optional<std::string_view> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == name)
      found = Trim(line.substr(colon + 1));
  }
  return found;
}

// Xft.dpi may carry a fraction ("144.5"): its whole part counts.
std::optional<long> Dpi(std::string_view value) {
  return WholeNumber(value.substr(0, value.find('.')));
}

}  // namespace

std::optional<int> ParseScale(std::string_view text) {
  const std::optional<long> value = WholeNumber(text);
  if (!value || *value < kMinScale || *value > kMaxScale) return std::nullopt;
  return static_cast<int>(*value);
}

int DesktopScale(const char* gdk_scale, std::string_view resources) {
  std::optional<long> scale;
  if (gdk_scale != nullptr) {
    scale = WholeNumber(gdk_scale);
    if (scale && *scale < kMinScale) scale.reset();
  }
  if (!scale) {
    if (const auto value = Resource(resources, "Xft.dpi"))
      if (const auto dpi = Dpi(*value)) return ScaleForDpi(static_cast<int>(*dpi));
  }
  return static_cast<int>(std::clamp<long>(scale.value_or(kMinScale), kMinScale, kMaxScale));
}

int ScaleForDpi(int dpi) {
  return std::clamp(dpi / kUnscaledDpi, kMinScale, kMaxScale);
}

}  // namespace zb
