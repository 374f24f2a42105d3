// Classes the stream tests read and write: TTestForm, a root with handlers found
// by name, and TProbe, a component with a property of every kind and declared
// properties, which logs its setters and Loaded; the registry of all of them;
// and a hand-made stored form in the layout other writers of the format use.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "StreamTestUtil.h"
#include "media/MediaClasses.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StandardClasses.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/Properties.h"

namespace zb::test {

// Setter calls and Loaded calls, in order, of every TProbe and TTestForm.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class TProbe : public TComponent {
 public:
  explicit TProbe(TComponent* owner) : TComponent(owner) {}
  ~TProbe() override { ++Destroyed(); }
  std::string ClassName() const override { return "TProbe"; }

  static int& Destroyed() {
    static int n = 0;
    return n;
  }

  int Count() const { return count_; }
  void SetCount(int v) {
    count_ = v;
    Log().push_back("Count=" + std::to_string(v));
  }
  bool Flag() const { return flag_; }
  void SetFlag(bool v) {
    flag_ = v;
    Log().push_back(std::string("Flag=") + (v ? "True" : "False"));
  }
  std::string Text() const { return text_; }
  void SetText(const std::string& v) { text_ = v; }
  int Kind() const { return kind_; }
  void SetKind(int v) { kind_ = v; }
  std::uint32_t Styles() const { return styles_; }
  void SetStyles(std::uint32_t v) { styles_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor v) { color_ = v; }
  TFont* Font() { return &font_; }
  TProbe* Buddy() const { return buddy_; }
  void SetBuddy(TProbe* b) { buddy_ = b; }
  TNotifyEvent OnPoke;

  // Declared properties: "Extra" (an integer, stored when not 0) and "Blob"
  // (binary, stored when not empty); Blob's reader notes where its stream stood.
  int Extra = 0;
  std::string Blob;
  std::int64_t BlobPositionAtRead = -1;
  std::int64_t BlobSizeAtRead = -1;
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "Extra", [this](const TStreamValue& v) { Extra = props::ToInt(v); },
        [this] { return TStreamValue::Integer(Extra); }, Extra != 0);
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& s) {
          BlobPositionAtRead = s.Position();
          BlobSizeAtRead = s.Size();
          Blob.assign(static_cast<std::size_t>(s.Size()), '\0');
          s.ReadBuffer(Blob.data(), s.Size());
        },
        [this](TStream& s) { s.WriteBuffer(Blob.data(), static_cast<std::int64_t>(Blob.size())); },
        !Blob.empty());
  }

  bool LoadedWithBuddy = false;
  void Loaded() override {
    LoadedWithBuddy = buddy_ != nullptr;
    Log().push_back("Loaded " + Name());
  }

  bool TextStored() const { return !text_.empty(); }
  const TPropList& Properties() const override {
    static const TPropList kProps = Inherit(
        TComponent::Properties(),
        {
            IntegerProperty<TProbe>("Count", &TProbe::Count, &TProbe::SetCount),
            BooleanProperty<TProbe>("Flag", &TProbe::Flag, &TProbe::SetFlag),
            StringProperty<TProbe>("Text", &TProbe::Text, &TProbe::SetText, &TProbe::TextStored),
            EnumProperty<TProbe>("Kind", {"pkNone", "pkSome", "pkAll"}, &TProbe::Kind,
                                 &TProbe::SetKind),
            SetProperty<TProbe>("Styles", {"psA", "psB", "psC"}, &TProbe::Styles,
                                &TProbe::SetStyles),
            ColorProperty<TProbe>("Color", &TProbe::Color, &TProbe::SetColor),
            ObjectProperty<TProbe, TFont>("Font", &TProbe::Font),
            ComponentProperty<TProbe, TProbe>("Buddy", &TProbe::Buddy, &TProbe::SetBuddy),
            EventProperty<TProbe>("OnPoke", &TProbe::OnPoke),
        });
    return kProps;
  }

 private:
  int count_ = 0;
  bool flag_ = false;
  std::string text_;
  int kind_ = 0;
  std::uint32_t styles_ = 0;
  TColor color_ = clBlack;
  TFont font_;
  TProbe* buddy_ = nullptr;
};

// A window class with published handlers; each counts its calls.
class TTestForm : public TForm {
 public:
  TTestForm() : TForm(nullptr) {
    for (const char* name :
         {"FormCreate", "FormPaint", "GameStart1Click", "Exit1Click", "ProbePoke"}) {
      const std::string n = name;
      methods_.emplace_back(n, TNotifyEvent(n, [this, n](TObject*) { ++calls[n]; }));
    }
    methods_.emplace_back(
        "FormMouseDown",
        TMouseEvent("FormMouseDown", [this](TObject*, TMouseButton, TShiftState, int, int) {
          ++calls["FormMouseDown"];
        }));
  }
  explicit TTestForm(TComponent*) : TTestForm() {}
  std::string ClassName() const override { return "TTestForm"; }

  const TMethodEntry* FindMethod(const std::string& name) const override {
    for (const auto& [n, m] : methods_)
      if (SameText(n, name)) return &m;
    return nullptr;
  }
  void Loaded() override { Log().push_back("Loaded " + Name()); }

  std::map<std::string, int> calls;

 private:
  std::vector<std::pair<std::string, TMethodEntry>> methods_;
};

inline const TClassRegistry& Registry() {
  static const TClassRegistry registry = [] {
    TClassRegistry r;
    RegisterStandardClasses(r);
    RegisterMediaClasses(r);
    r.Register("TProbe", [](TComponent* owner) { return new TProbe(owner); });
    r.Register("TTestForm", [](TComponent* owner) { return new TTestForm(owner); });
    return r;
  }();
  return registry;
}

// A BMP file of `width` by `height` pixels in 10-pixel stripes of blue and red.
inline std::string StripeBmp(int width, int height) {
  TPixelSurface pixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.At(x, y) = (x / 10) % 2 ? clRed : clBlue;
  const std::vector<std::uint8_t> file = EncodeBmp(pixels, 24, {});
  return std::string(file.begin(), file.end());
}

// A small stored window as another writer of the format lays it out: the
// smallest integer widths, a wide string for non-ASCII text, design positions
// of non-visual components as "Left" and "Top" after their own properties.
// The same bytes are in fixtures/Form1.bin, and its text in fixtures/Form1.txt.
// One field to a line, with what it means:
// clang-format off
inline const Bytes kForm1 = Cat({
    Raw("TPF0"),                                // signature
    S("TTestForm"), S("Form1"),                 // root record: class, name; no prefix
    S("Left"), {0x03}, U16(193),                // vaInt16 193: too big for a signed byte
    S("Top"), {0x02, 0x6A},                     // vaInt8 106
    S("BorderIcons"), {0x0B},                   // vaSet:
    S("biSystemMenu"), S("biMinimize"), {0x00}, //   two members, then an empty name
    S("BorderStyle"), {0x07}, S("bsSingle"),    // vaIdent
    S("Caption"), {0x12}, U32(3),               // vaWString of 3 UTF-16 units:
    U16(0x30BE), U16(0x30EB), U16(0x30DF),      //   katakana zo, ru, mi
    S("ClientHeight"), {0x03}, U16(500),        // vaInt16
    S("ClientWidth"), {0x03}, U16(500),
    S("Color"), {0x07}, S("clGreen"),           // a colour by name
    S("Font.Charset"), {0x07}, S("SHIFTJIS_CHARSET"),  // dotted: the font sub-object
    S("Font.Color"), {0x07}, S("clWindowText"),
    S("Font.Height"), {0x02, 0xF4},             // vaInt8 -12
    S("Font.Name"), {0x06}, S("Tahoma"),        // vaString
    S("Font.Style"), {0x0B, 0x00},              // the empty set
    S("KeyPreview"), {0x09},                    // vaTrue
    S("Menu"), {0x07}, S("MainMenu1"),          // a component reference, bound at the end
    S("OldCreateOrder"), {0x08},                // vaFalse
    S("Scaled"), {0x08},
    S("OnCreate"), {0x07}, S("FormCreate"),     // a handler of the root, by name
    S("OnPaint"), {0x07}, S("FormPaint"),
    S("PixelsPerInch"), {0x02, 0x60},           // declared by the form: 96
    S("TextHeight"), {0x02, 0x0C},              // 12
    {0x00},                                     // end of the root's properties
    S("TImage"), S("Image1"),                   // child: a picture control
    S("Left"), {0x03}, U16(150),
    S("Top"), {0x03}, U16(280),
    S("Width"), {0x03}, U16(200),
    S("Height"), {0x02, 0x28},
    S("Enabled"), {0x08},
    {0x00, 0x00},                               // no more properties, no children
    S("TMainMenu"), S("MainMenu1"),             // child: the menu
    S("Left"), {0x02, 0x08},                    // its design position
    S("Top"), {0x02, 0x08},
    {0x00},
    S("TMenuItem"), S("Game1"),                 //   the menu's child: an item
    S("Caption"), {0x06}, S("Game(&G)"),
    {0x00},
    S("TMenuItem"), S("GameStart1"),            //     the item's children
    S("Caption"), {0x06}, S("Start(&S)"),
    S("ShortCut"), {0x02, 0x78},                //     F9
    S("OnClick"), {0x07}, S("GameStart1Click"),
    {0x00, 0x00},
    S("TMenuItem"), S("Exit1"),
    S("Caption"), {0x06}, S("Exit(&X)"),
    S("OnClick"), {0x07}, S("Exit1Click"),
    {0x00, 0x00},
    {0x00},                                     //   end of Game1's children
    {0x00},                                     // end of MainMenu1's children
    {0x00},                                     // end of the root's children
});
// clang-format on

}  // namespace zb::test
