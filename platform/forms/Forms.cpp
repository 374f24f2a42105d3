// The main window's platform side: font and window properties, the retained
// canvas, painting with a clip region, the stored component tree.
#include "platform/forms/Forms.h"

#include "platform/graphics/Properties.h"

namespace zb {

namespace {

// One table serves both directions: Get looks a number up to find its name, Set a name to find its
// number. Both scan from the top and take the first match, so names and values must each stay
// unique.
struct TCharsetName {
  const char* Name;
  int Value;
};
constexpr TCharsetName kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

// A character set, stored by name where it has one, else as an integer.
TPropInfo CharsetProperty() {
  TPropInfo p;
  p.Name = "Charset";
  // Charset 128 is written as the identifier SHIFTJIS_CHARSET; 200 has no entry and is written as
  // the integer 200, which Set accepts again.
  p.Get = [](const TPersistent& o) {
    const int c = static_cast<const TFont&>(o).Charset();
    for (const TCharsetName& n : kCharsets)
      if (n.Value == c) return TStreamValue::Ident(n.Name);
    return TStreamValue::Integer(c);
  };
  p.Set = [](TPersistent& o, const TStreamValue& v) {
    auto& font = static_cast<TFont&>(o);
    if (v.Type == vaIdent) {
      for (const TCharsetName& n : kCharsets)
        if (SameText(n.Name, v.Bytes)) return font.SetCharset(n.Value);
      // Thrown before the font is touched, so an unknown name leaves the old character set in
      // place.
      throw EPropertyError("Invalid property value: unknown character set " + v.Bytes);
    }
    const int c = props::ToInt(v);
    // Checked here because SetCharset keeps only the low 8 bits: 256 would otherwise turn silently
    // into 0, ANSI_CHARSET.
    if (c < 0 || c > 255)
      throw EPropertyError("Invalid property value: character set out of range");
    font.SetCharset(c);
  };
  return p;
}

// The order matters in these three lists. Position n of the styles and icons is the set's bit 1 <<
// n (fsUnderline, at 2, is 4), and a border style's position is its TFormBorderStyle ordinal.
const std::vector<std::string> kFontStyles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const std::vector<std::string> kBorderIcons = {"biSystemMenu", "biMinimize", "biMaximize",
                                               "biHelp"};
const std::vector<std::string> kBorderStyles = {"bsNone",   "bsSingle",     "bsSizeable",
                                                "bsDialog", "bsToolWindow", "bsSizeToolWin"};

}  // namespace

// Copies every field directly, so a field added to TFont must be added here too. A null source or
// another type fails the cast and is left to the base class.
void TFont::Assign(const TPersistent* source) {
  if (const auto* f = dynamic_cast<const TFont*>(source)) {
    charset_ = f->charset_;
    color_ = f->color_;
    height_ = f->height_;
    name_ = f->name_;
    style_ = f->style_;
    return;
  }
  TPersistent::Assign(source);
}

// Built on the first call and shared by all fonts: the entries refer to accessors, not to one
// font's values.
const TPropList& TFont::Properties() const {
  static const TPropList kProps = {
      CharsetProperty(),
      ColorProperty<TFont>("Color", &TFont::Color, &TFont::SetColor),
      IntegerProperty<TFont>("Height", &TFont::Height, &TFont::SetHeight),
      StringProperty<TFont>("Name", &TFont::Name, &TFont::SetName),
      SetProperty<TFont>("Style", kFontStyles, &TFont::Style, &TFont::SetStyle),
  };
  return kProps;
}

// canvas_ is built on surface_, so surface_ must stay declared before it in the class.
TForm::TForm(TComponent* owner) : TComponent(owner), canvas_(surface_) {
  // The form's surface changes through its canvas alone (and a resize, below):
  // pictures drawn again unchanged where they stand need not be drawn anew.
  canvas_.RememberPictures(true);
}

// An ordinal outside 0 to 5 is ignored and the earlier style stays. The check relies on
// bsSizeToolWin being the last enumerator.
void TForm::SetBorderStyleOrdinal(int v) {
  if (v >= 0 && v <= static_cast<int>(TFormBorderStyle::bsSizeToolWin))
    border_style_ = static_cast<TFormBorderStyle>(v);
}

void TForm::SetClientSize(int w, int h) {
  // Fixed limits keep a stored form from asking for an unbounded surface.
  constexpr int kMaxSide = 8192;
  // Refuses the whole call if either side is bad, leaving size and pixels alone. Zero must pass:
  // from 0 by 0, setting height 480 gives 0 by 480, and setting width 640 then gives 640 by 480.
  if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return;
  client_width_ = w;
  client_height_ = h;
  // A colour with any bit in its top byte, such as the default 0xFF00000F, is not a plain RGB
  // value, so white is used; 0x00C0C0C0 fills as itself.
  const TColor fill = (color_ & 0xFF000000u) ? clWhite : color_;
  canvas_.Settle();  // nothing owed is written after the new size
  surface_.Resize(w, h, fill);
  // The remembered pictures described the old pixels; if kept, one drawn again at the same place
  // could be skipped although the resize had wiped it.
  canvas_.ForgetPictures();
  canvas_.Changed().Add(surface_.BoundsRect());
}

void TForm::Paint(std::optional<TRect> area) {
  canvas_.SetClipRect(area);
  OnPaint(this);
  canvas_.SetClipRect(std::nullopt);
}

// The handler runs once for the whole region, not once per rectangle. Lifting the clip rectangle
// afterwards ends the region's limit as well.
void TForm::PaintRegion(std::vector<TRect> region) {
  canvas_.SetClipRegion(std::move(region));
  OnPaint(this);
  canvas_.SetClipRect(std::nullopt);
}

// The form does not own the menu through menu_, so the pointer is cleared on removal lest Menu()
// return a destroyed object.
void TForm::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == menu_) menu_ = nullptr;
}

// A component whose parent is something other than this form is passed by neither loop. With X (no
// parent), A and B (on the form) owned in that order, proc gets A, B, X.
void TForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  (void)root;
  // Controls placed on the form first, then the components without a parent.
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (c->HasParent() && c->GetParentComponent() == this) proc(c);
  }
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (!c->HasParent()) proc(c);
  }
}

// Neither value has a setter, so reading them here is what moves them from their defaults of 96
// and 13.
void TForm::DefineProperties(TFiler& filer) {
  // A form stores its position as published properties; only the screen
  // metrics it was designed with are extra.
  filer.DefineProperty(
      "PixelsPerInch", [this](const TStreamValue& v) { pixels_per_inch_ = props::ToInt(v); },
      [this] { return TStreamValue::Integer(pixels_per_inch_); }, true);
  filer.DefineProperty(
      "TextHeight", [this](const TStreamValue& v) { text_height_ = props::ToInt(v); },
      [this] { return TStreamValue::Integer(text_height_); }, true);
}

// The stored tests passed last, such as ScaledStored, are true just when the value differs from
// the field's initial one. ClientHeight and ClientWidth each go through SetClientSize, so reading
// both resizes the surface twice.
const TPropList& TForm::Properties() const {
  static const TPropList kProps = Inherit(
      TComponent::Properties(),
      {
          IntegerProperty<TForm>("Left", &TForm::Left, &TForm::SetLeft),
          IntegerProperty<TForm>("Top", &TForm::Top, &TForm::SetTop),
          SetProperty<TForm>("BorderIcons", kBorderIcons, &TForm::BorderIcons,
                             &TForm::SetBorderIcons, &TForm::BorderIconsStored),
          EnumProperty<TForm>("BorderStyle", kBorderStyles, &TForm::BorderStyleOrdinal,
                              &TForm::SetBorderStyleOrdinal, &TForm::BorderStyleStored),
          StringProperty<TForm>("Caption", &TForm::Caption, &TForm::SetCaption),
          IntegerProperty<TForm>("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight),
          IntegerProperty<TForm>("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth),
          ColorProperty<TForm>("Color", &TForm::Color, &TForm::SetColor),
          ObjectProperty<TForm, TFont>("Font", &TForm::Font),
          ObjectProperty<TForm, TIcon>("Icon", &TForm::Icon),
          BooleanProperty<TForm>("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview,
                                 &TForm::KeyPreviewStored),
          ComponentProperty<TForm, TMainMenu>("Menu", &TForm::Menu, &TForm::SetMenu),
          BooleanProperty<TForm>("OldCreateOrder", &TForm::OldCreateOrder,
                                 &TForm::SetOldCreateOrder),
          BooleanProperty<TForm>("Scaled", &TForm::Scaled, &TForm::SetScaled, &TForm::ScaledStored),
          EventProperty<TForm>("OnCreate", &TForm::OnCreate),
          EventProperty<TForm>("OnMouseDown", &TForm::OnMouseDown),
          EventProperty<TForm>("OnMouseMove", &TForm::OnMouseMove),
          EventProperty<TForm>("OnPaint", &TForm::OnPaint),
      });
  return kProps;
}

}  // namespace zb
