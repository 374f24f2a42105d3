// The menu's face: the form's font where installed, else the metric-compatible
// Japanese one, else any face with the characters, else none (default face).
#include "platform/fltk/MenuFont.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

const std::string kMenuText = "ゲーム(&G)ゲーム開始(&S)終了(&X)";

// The project's dependencies install the IPA gothic faces; without them there
// is nothing here to check against.
bool IpaFontsInstalled() {
  return FontFamilyCovers("IPAPGothic", kMenuText);
}

TEST(MenuFont, PrefersTheFormsFontThenTheCompatibleFace) {
  if (!IpaFontsInstalled()) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  struct Case {
    const char* form_font;
    std::string expected;
  };
  const Case cases[] = {
      {"IPAGothic", "IPAGothic"},         // installed: the form's own font
      {"ＭＳ Ｐゴシック", "IPAPGothic"},  // missing here: the face with its metrics
      {"No Such Face", "IPAPGothic"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMenuFontFamily(c.form_font, kMenuText), c.expected) << c.form_font;
  }
}

TEST(MenuFont, NoFaceForCharactersNoFontHas) {
  if (!IpaFontsInstalled()) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  // A private-use character that no installed face draws: keep the default face.
  EXPECT_EQ(ChooseMenuFontFamily("IPAPGothic", "\xF3\xBF\xBF\xBD"), "");
  EXPECT_FALSE(FontFamilyCovers("IPAPGothic", "\xF3\xBF\xBF\xBD"));
  EXPECT_FALSE(FontFamilyCovers("IPAPGothic", "\xFF\xFE"));  // not UTF-8
}

}  // namespace
}  // namespace zb
