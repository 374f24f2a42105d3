// Font lookup through fontconfig, the library FLTK's own text drawing uses.
#include "platform/fltk/MenuFont.h"

namespace zb {

namespace {
// Faces drawn to the same metrics as the Japanese proportional gothic the form
// names, tried in this order when the named face is missing.
constexpr const char* kMetricCompatible[] = {"IPAPGothic", "IPAexGothic"};
}  // namespace

}  // namespace zb

#ifdef ZB_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>

namespace zb {

namespace {

struct TPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TFontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct TCharSetFree {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

// The characters of `text` (UTF-8), or null when it is not valid UTF-8.
std::unique_ptr<FcCharSet, TCharSetFree> CharsOf(const std::string& text) {
  std::unique_ptr<FcCharSet, TCharSetFree> chars(FcCharSetCreate());
  const auto* p = reinterpret_cast<const FcChar8*>(text.data());
  int left = static_cast<int>(text.size());
  while (left > 0) {
    FcChar32 c = 0;
    const int n = FcUtf8ToUcs4(p, &c, left);
    if (n <= 0) return nullptr;
    if (c >= 0x20) FcCharSetAddChar(chars.get(), c);
    p += n;
    left -= n;
  }
  return chars;
}

// The configuration being read by StartLoadingFonts, if it was called.
std::shared_future<bool>& Loading() {
  static std::shared_future<bool> loading;
  return loading;
}

bool Init() {
  static const bool ok = Loading().valid() ? Loading().get() : FcInit() == FcTrue;
  return ok;
}

}  // namespace

void StartLoadingFonts() {
  if (Loading().valid()) return;
  Loading() = std::async(std::launch::async, [] { return FcInit() == FcTrue; }).share();
}

bool FontFamilyCovers(const std::string& family, const std::string& text) {
  if (!Init() || family.empty()) return false;
  auto wanted = CharsOf(text);
  if (!wanted) return false;
  TPattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
  std::unique_ptr<FcFontSet, TFontSetFree> fonts(FcFontList(nullptr, pattern.get(), objects));
  FcObjectSetDestroy(objects);
  if (!fonts) return false;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetIsSubset(wanted.get(), has))
      return true;
  }
  return false;
}

std::string ChooseMenuFontFamily(const std::string& form_font, const std::string& text) {
  if (FontFamilyCovers(form_font, text)) return form_font;
  for (const char* family : kMetricCompatible)
    if (FontFamilyCovers(family, text)) return family;
  // Any face with the characters: let fontconfig pick the best match.
  auto wanted = CharsOf(text);
  if (!Init() || !wanted) return {};
  TPattern pattern(FcPatternCreate());
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
  std::string name(reinterpret_cast<const char*>(family));
  return FontFamilyCovers(name, text) ? name : std::string();
}

}  // namespace zb

#else  // built without fontconfig's headers: no lookup, the first compatible face by name

namespace zb {

void StartLoadingFonts() {}

bool FontFamilyCovers(const std::string&, const std::string&) {
  return false;
}

std::string ChooseMenuFontFamily(const std::string&, const std::string&) {
  return kMetricCompatible[0];
}

}  // namespace zb

#endif
