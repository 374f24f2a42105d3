// The window's scale on the desktop: the range --scale accepts, and the default
// taken from the desktop's own setting (GDK_SCALE, else the X resource Xft.dpi;
// on Windows the monitor's dots per inch).
#pragma once

#include <optional>
#include <string_view>

namespace zb {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 4;
// The dots per inch of an unscaled desktop: Xft.dpi over this is its scale.
constexpr int kUnscaledDpi = 96;

// The value of --scale: a whole number from kMinScale to kMaxScale written in
// plain digits; nothing for anything else.
std::optional<int> ParseScale(std::string_view text);

// The desktop's scale: GDK_SCALE's whole number when it is set to one (null or
// anything else: not set), else Xft.dpi from the X resource database text
// `resources` divided by 96 and rounded down; at least kMinScale, and a desktop
// scale above kMaxScale counts as kMaxScale.
int DesktopScale(const char* gdk_scale, std::string_view resources);

// The scale for a screen of `dpi` dots per inch: divided by 96 and rounded
// down, from kMinScale to kMaxScale.
int ScaleForDpi(int dpi);

}  // namespace zb
