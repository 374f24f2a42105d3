// The scale from --scale, GDK_SCALE, Xft.dpi and a monitor's DPI: whole numbers only, the range
// kept, the desktop's own setting read as the desktop writes it.
#include "platform/services/DesktopScale.h"

#include <gtest/gtest.h>

#include <string>

namespace zb {
namespace {

TEST(DesktopScale, TheOptionTakesAWholeNumberFromOneToFour) {
  for (const char* good : {"1", "2", "3", "4", "02"})
    EXPECT_EQ(ParseScale(good), std::stoi(good)) << good;
  for (const char* bad :
       {"", "0", "5", "-1", "+2", "2.0", "2x", " 2", "two", "99999999999999999999", "1e1"})
    EXPECT_FALSE(ParseScale(bad).has_value()) << "\"" << bad << "\"";
}

TEST(DesktopScale, FromGdkScaleElseXftDpi) {
  const std::string hidpi = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
  struct Case {
    const char* gdk_scale;
    std::string resources;
    int scale;
  };
  const Case cases[] = {
      {nullptr, "", 1},  // nothing set: unscaled
      {"2", "", 2},      // GDK_SCALE wins...
      {"1", hidpi, 1},   // ...over Xft.dpi, also when smaller
      {"3", hidpi, 3},
      {"9", "", 4},     // above the largest: the largest
      {"0", hidpi, 2},  // not a scale: Xft.dpi decides
      {"", hidpi, 2},
      {"1.5", hidpi, 2},
      {"abc", "", 1},
      {nullptr, hidpi, 2},                // 192 / 96
      {nullptr, "Xft.dpi: 144\n", 1},     // 1.5 rounds down
      {nullptr, "Xft.dpi:\t288.5\n", 3},  // a fraction is allowed
      {nullptr, "Xft.dpi:\t95\n", 1},     // below 96: still 1
      {nullptr, "Xft.dpi:\t1000\n", 4},
      {nullptr, "Xft.dpi:\t99999999999999\n", 1},  // unreadable: ignored
      {nullptr, "Xft.dpi:\tlarge\n", 1},
      {nullptr, "Xft.dpi:\t96\nXft.dpi:\t192", 2},         // the last one counts
      {nullptr, "Xft.dpix:\t192\nmy.Xft.dpi:\t192\n", 1},  // other names
      {nullptr, "Xft.dpi\n", 1},                           // no value
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesktopScale(c.gdk_scale, c.resources), c.scale)
        << (c.gdk_scale ? c.gdk_scale : "(unset)") << " / " << c.resources;
}

TEST(DesktopScale, FromAMonitorsDpiInWholeSteps) {
  // Windows' settings from 100% to 500%, and a broken report.
  const std::pair<int, int> cases[] = {{96, 1},  {120, 1}, {144, 1}, {168, 1}, {192, 2},
                                       {240, 2}, {288, 3}, {384, 4}, {480, 4}, {0, 1}};
  for (const auto& [dpi, scale] : cases) EXPECT_EQ(ScaleForDpi(dpi), scale) << dpi;
}

}  // namespace
}  // namespace zb
