// Reading stored forms into components: a whole window with its menu and
// picture control, setters in stream order, dotted and declared properties,
// references and handlers bound before Loaded, the bitmap strip's reading
// order, and each refusal naming component, property and byte.
#include "platform/components/ComponentReader.h"

#include <gtest/gtest.h>

#include "StreamTestClasses.h"
#include "media/BitmapList.h"
#include "media/WavePlayer.h"
#include "platform/components/FormText.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Menus.h"

namespace zb::test {
namespace {

// The binary stream of a text form (the tests write their streams as text
// where the bytes themselves are not the point).
Bytes FromText(const std::string& text) {
  return FormTextToBinary(text);
}

TEST(ComponentReader, ReadsAnotherWritersWindow) {
  // The log is shared by all tests in the process, so old entries must go before the exact
  // comparison at the end.
  Log().clear();
  TTestForm form;
  ReadComponentResource(form, kForm1, Registry());

  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Left(), 193);
  EXPECT_EQ(form.Top(), 106);
  EXPECT_EQ(form.BorderIcons(), biSystemMenu | biMinimize);
  EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsSingle);
  EXPECT_EQ(form.Caption(), "\u30BE\u30EB\u30DF");
  EXPECT_EQ(form.ClientWidth(), 500);
  EXPECT_EQ(form.ClientHeight(), 500);
  EXPECT_EQ(form.Color(), clGreen);
  EXPECT_EQ(form.Font()->Charset(), 128);
  EXPECT_EQ(form.Font()->Height(), -12);
  EXPECT_EQ(form.Font()->Name(), "Tahoma");
  EXPECT_TRUE(form.KeyPreview());
  EXPECT_FALSE(form.Scaled());
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 12);

  // Every component is owned by the form, each placed under its parent record.
  ASSERT_EQ(form.ComponentCount(), 5);
  auto* image = dynamic_cast<TImage*>(form.FindComponent("Image1"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->BoundsRect(), (TRect{150, 280, 350, 320}));
  EXPECT_FALSE(image->Enabled());
  EXPECT_TRUE(image->Visible());
  EXPECT_EQ(image->GetParentComponent(), &form);

  // The lookup ignores case: the stored name is MainMenu1. The cast gives null both for a missing
  // name and for a component of another class, so the assertion must come before any use.
  auto* menu = dynamic_cast<TMainMenu*>(form.FindComponent("mainmenu1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(form.Menu(), menu);
  EXPECT_EQ(menu->DesignLeft, 8);
  ASSERT_EQ(menu->Items().Count(), 1);
  TMenuItem* game = menu->Items().Items(0);
  EXPECT_EQ(game->Name(), "Game1");
  EXPECT_EQ(game->Caption(), "Game(&G)");
  // The menu items count among the form's five components although they hang under the menu: the
  // form owns them, while the menu tree only arranges them.
  ASSERT_EQ(game->Count(), 2);
  EXPECT_EQ(game->Items(0)->Name(), "GameStart1");
  EXPECT_EQ(game->Items(1)->Name(), "Exit1");
  EXPECT_EQ(menu->FindShortCut(VK_F9), game->Items(0));

  // Handlers are the root's, found by name.
  game->Items(0)->Click();
  game->Items(1)->Click();
  form.Paint();
  form.DoCreate();
  EXPECT_EQ(form.calls["GameStart1Click"], 1);
  EXPECT_EQ(form.calls["Exit1Click"], 1);
  EXPECT_EQ(form.calls["FormPaint"], 1);
  EXPECT_EQ(form.calls["FormCreate"], 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Loaded Form1"}));
}

// The text stores Count twice on purpose, 3 and then 4, to show that each stored value runs its
// setter. Buddy = B names a component that does not exist yet at that point, so the reader has to
// hold the reference back until the later record has been read.
TEST(ComponentReader, SettersRunInStreamOrderAndLoadedAfterReferences) {
  Log().clear();
  TTestForm form;
  ReadComponentResource(form, FromText(R"(object Form1: TTestForm
  object A: TProbe
    Flag = True
    Count = 3
    Buddy = B
    Font.Name = 'Courier'
    Font.Style = [fsBold, fsItalic]
    Kind = pkAll
    Styles = [psA, psC]
    Color = clRed
    Text = 'x'#12354
    OnPoke = ProbePoke
    Extra = 7
    Count = 4
  end
  object B: TProbe
    Buddy = A
  end
end
)"),
                        Registry());
  auto* a = dynamic_cast<TProbe*>(form.FindComponent("A"));
  auto* b = dynamic_cast<TProbe*>(form.FindComponent("B"));
  ASSERT_TRUE(a && b);
  // Flag and both Count values are logged in the order stored. The Loaded calls come after all
  // setters, the root's first and then the children's in stream order.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Flag=True", "Count=3", "Count=4", "Loaded Form1",
                                             "Loaded A", "Loaded B"}));
  EXPECT_EQ(a->Count(), 4);
  EXPECT_EQ(a->Buddy(), b);  // a reference to a component read later
  EXPECT_EQ(b->Buddy(), a);
  // Set when Buddy was already bound at the time Loaded ran, so Loaded may rely on references to
  // other components.
  EXPECT_TRUE(a->LoadedWithBuddy);
  EXPECT_EQ(a->Font()->Name(), "Courier");
  // A set is stored as one bit for each member: fsBold is 1 and fsItalic is 2, together 3. In the
  // same way psA and psC below are bits 0 and 2, giving 1 + 4 = 5.
  EXPECT_EQ(a->Font()->Style(), 3u);
  EXPECT_EQ(a->Kind(), 2);
  EXPECT_EQ(a->Styles(), 5u);
  EXPECT_EQ(a->Color(), clRed);
  // The text form writes the character by its decimal code: 12354 is 0x3042.
  EXPECT_EQ(a->Text(), "x\u3042");
  EXPECT_EQ(a->Extra, 7);
  // The handler name in the stream is looked up on the root form, so calling the probe's event is
  // counted in the form's table.
  a->OnPoke(a);
  EXPECT_EQ(form.calls["ProbePoke"], 1);
}

TEST(ComponentReader, BinaryPropertyGetsExactlyItsBytesFromTheFirst) {
  TTestForm form;
  ReadComponentResource(form, OneRecord("TTestForm", "Form1", {}), Registry());
  // After the root's header, 0x00 ends its empty property list and the probe's record begins. 0x0A
  // marks binary data with a 4-byte count, and 0x02 a one-byte integer. The next two zeros close
  // the probe's properties and its children, and the last zero closes the root's children. Count
  // follows the blob so that a reader that takes one byte too many or too few fails on it.
  const Bytes stream = Cat({Raw("TPF0"),
                            S("TTestForm"),
                            S("Form1"),
                            {0x00},
                            S("TProbe"),
                            S("P"),
                            S("Blob"),
                            {0x0A},
                            U32(3),
                            {7, 8, 9},
                            S("Count"),
                            {0x02, 0x01},
                            {0x00, 0x00},
                            {0x00}});
  TTestForm other;
  ReadComponentResource(other, stream, Registry());
  auto* p = dynamic_cast<TProbe*>(other.FindComponent("P"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Blob, "\x07\x08\x09");
  // The property's reader sees a stream that starts at its own first byte and ends after its last,
  // not a position inside the whole form.
  EXPECT_EQ(p->BlobPositionAtRead, 0);
  EXPECT_EQ(p->BlobSizeAtRead, 3);
}

// "Bitmap.Data": a 4-byte length, then the BMP file.
Bytes BitmapData(const std::string& bmp) {
  // Two lengths are nested here, and the outer one includes the 4 bytes of the inner: a BMP of 100
  // bytes is written as 104, then 100, then the file.
  return Cat({S("Bitmap.Data"),
              {0x0A},
              U32(static_cast<std::uint32_t>(bmp.size() + 4)),
              U32(static_cast<std::uint32_t>(bmp.size())),
              Raw(bmp)});
}

TEST(ComponentReader, BitmapStripKeepsItsStoredFrameWidth) {
  // NumImages 4 then Width 60 on a 250-pixel bitmap: the bitmap sets 1 and 250,
  // NumImages 4 sets Width 62, Width 60 sets NumImages 250 / 60 = 4.
  const Bytes stream = OneRecord("TBitmapList", "BitmapList1",
                                 Cat({BitmapData(StripeBmp(250, 3)),
                                      S("NumImages"),
                                      {0x02, 0x04},
                                      S("Transparent"),
                                      {0x09},
                                      S("Width"),
                                      {0x02, 0x3C}}));
  // Creates the component from the class name in the stream, so no form is needed around it. The
  // registry is a temporary that lives until the call returns.
  const std::unique_ptr<TComponent> c = ReadRootComponent(stream, [] {
    TClassRegistry r;
    RegisterMediaClasses(r);
    return r;
  }());
  auto* strip = dynamic_cast<TBitmapList*>(c.get());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Bitmap()->Width(), 250);
  EXPECT_EQ(strip->Height(), 3);
  EXPECT_EQ(strip->NumImages(), 4);
  // 60 rather than 62 shows that the stored width was applied after the picture count. In the
  // other order the strip would end at 250 / 4 = 62.
  EXPECT_EQ(strip->Width(), 60);
  EXPECT_TRUE(strip->Transparent());
  EXPECT_EQ(strip->Bitmap()->Surface().At(10, 0), clRed);
}

// With no bitmap there is nothing to divide into frames, so the stored 4 and 60 are read without
// an error but change nothing.
TEST(ComponentReader, BitmapStripWithoutPictureKeepsItsFirstValues) {
  TTestForm form;
  ReadComponentResource(form, FromText(R"(object Form1: TTestForm
  object BitmapList1: TBitmapList
    NumImages = 4
    Transparent = False
    Width = 60
  end
end
)"),
                        Registry());
  auto* strip = dynamic_cast<TBitmapList*>(form.FindComponent("BitmapList1"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->NumImages(), 1);
  EXPECT_EQ(strip->Width(), 0);
}

TEST(ComponentReader, WaveDataIsTheStoredFile) {
  // The explicit length is needed because the text contains zero bytes; built from the pointer
  // alone, the string would end after the fifth character.
  const std::string wave("RIFF\x04\0\0\0WAVE", 12);
  const Bytes stream =
      OneRecord("TWavePlayer", "WavePlayer1", Cat({S("Wave.Data"), {0x0A}, U32(12), Raw(wave)}));
  TClassRegistry r;
  RegisterMediaClasses(r);
  const std::unique_ptr<TComponent> c = ReadRootComponent(stream, r);
  auto* player = dynamic_cast<TWavePlayer*>(c.get());
  ASSERT_NE(player, nullptr);
  // All 12 bytes belong to the file. Unlike Bitmap.Data, a wave value has no second length inside
  // the binary data.
  ASSERT_EQ(player->Wave()->Size(), 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player->Wave()->Memory()), 12), wave);
}

// The count after the 0x14 tag is in bytes, not characters: two kana of three UTF-8 bytes each
// make 6.
TEST(ComponentReader, Utf8StringIsRead) {
  TTestForm form;
  ReadComponentResource(
      form,
      OneRecord("TTestForm", "Form1", Cat({S("Caption"), {0x14}, U32(6), Raw("\u30BE\u30EB")})),
      Registry());
  EXPECT_EQ(form.Caption(), "\u30BE\u30EB");
}

TEST(ComponentReader, InheritedRecordFindsTheComponentAndInlineOwnsItsChildren) {
  TTestForm form;
  // Created before reading, so that the inherited record has a component to find. The record then
  // sets properties on this object and makes no new one.
  auto* existing = new TProbe(&form);
  existing->SetName("Old");
  ReadComponentResource(form, FromText(R"(object Form1: TTestForm
  inherited Old: TProbe
    Count = 9
  end
  inline Frame: TProbe
    object Inner: TProbe
      Buddy = Sibling
    end
    object Sibling: TProbe
    end
  end
end
)"),
                        Registry());
  EXPECT_EQ(existing->Count(), 9);
  // Old and Frame only. The two probes inside the inline record belong to Frame, which the count
  // below confirms.
  ASSERT_EQ(form.ComponentCount(), 2);
  auto* frame = dynamic_cast<TProbe*>(form.FindComponent("Frame"));
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->ComponentCount(), 2);
  auto* inner = dynamic_cast<TProbe*>(frame->FindComponent("Inner"));
  ASSERT_NE(inner, nullptr);
  // The name is resolved among Frame's own components, and again refers to a record that comes
  // later in the stream.
  EXPECT_EQ(inner->Buddy(), frame->FindComponent("Sibling"));
}

// The menu is built by hand as Game1 with Start1 below it. The stream then finds both as inherited
// records but nests them the other way round, which would close the menu tree into a loop.
TEST(ComponentReader, RefusesAMenuItemUnderItsOwnSubItem) {
  TTestForm form;
  auto* menu = new TMainMenu(&form);
  menu->SetName("MainMenu1");
  auto* game = new TMenuItem(&form);
  game->SetName("Game1");
  menu->Items().Add(game);
  auto* start = new TMenuItem(&form);
  start->SetName("Start1");
  game->Add(start);
  const Bytes stream = FromText(R"(object Form1: TTestForm
  inherited Start1: TMenuItem
    inherited Game1: TMenuItem
    end
  end
end
)");
  // Byte 40 is where the inner record starts: the root's header takes 20 bytes and the end of its
  // properties 1. The outer record then takes a flag byte, 10 for its class, 7 for its name and 1
  // for the end of its properties, so 21 + 19 = 40.
  try {
    ReadComponentResource(form, stream, Registry());
    ADD_FAILURE() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_STREQ(
        e.what(),
        "Error reading Game1 at byte 40: Menu item Game1 cannot go under its own sub-item");
  }
  // The refusal comes before any link is changed, so both items keep the parents they had.
  EXPECT_EQ(start->Parent(), game);
  EXPECT_EQ(game->Parent(), &menu->Items());
}

TEST(ComponentReader, RefusesWithComponentPropertyAndByteAndFreesWhatItMade) {
  // Byte offsets: the root's properties begin at 20; after a property "Menu =
  // MainMenu1" (16 bytes) and the end of the properties a record begins at 37,
  // after the end alone at 21; the menu record takes 22 bytes.
  const Bytes head = Cat({Raw("TPF0"), S("TTestForm"), S("Form1")});
  const Bytes set_menu = Cat({S("Menu"), {0x07}, S("MainMenu1")});
  const Bytes menu = Cat({S("TMainMenu"), S("MainMenu1"), {0x00, 0x00}});
  // Most messages give the byte where the property's name starts. The overlong blob is reported at
  // 57, the byte of its value tag, because the name before it takes 5 bytes from 52. References
  // and handlers that cannot be found are reported at the property that names them, although a
  // reference can be judged only after later records are read.
  const struct {
    const char* Name;
    Bytes Stream;
    std::string Message;
  } cases[] = {
      {"root class", Cat({Raw("TPF0"), S("TForm9"), S("Form1"), {0, 0}}),
       "Error reading Form1 at byte 4: The stream holds a TForm9 where a TTestForm was expected"},
      {"unknown class",
       Cat({head, set_menu, {0x00}, menu, S("TButton"), S("Button1"), {0, 0}, {0x00}}),
       "Error reading Button1 at byte 59: Class TButton not found"},
      {"unknown property",
       Cat({head, {0x00}, menu, S("TProbe"), S("P"), S("Size"), {0x02, 0x01}, {0, 0}, {0x00}}),
       "Error reading P.Size at byte 52: Property Size does not exist"},
      {"unknown sub-property", Cat({head, S("Font.Size"), {0x02, 0x01}, {0x00, 0x00}}),
       "Error reading Form1.Font.Size at byte 20: Property Font.Size does not exist"},
      {"wrong type", Cat({head, S("Left"), {0x06}, S("x"), {0x00, 0x00}}),
       "Error reading Form1.Left at byte 20: Invalid property value: expected an integer, got "
       "vaString"},
      {"wrong type for a reference", Cat({head, S("Menu"), {0x02, 0x01}, {0x00, 0x00}}),
       "Error reading Form1.Menu at byte 20: Invalid property value: expected a component name, "
       "got vaInt8"},
      {"wrong type for binary",
       Cat({head, {0x00}, menu, S("TProbe"), S("P"), S("Blob"), {0x02, 0x01}, {0, 0}, {0x00}}),
       "Error reading P.Blob at byte 52: Invalid property value: expected binary data, got vaInt8"},
      {"unknown enumeration", Cat({head, S("BorderStyle"), {0x07}, S("bsRound"), {0x00, 0x00}}),
       "Error reading Form1.BorderStyle at byte 20: Invalid property value: unknown identifier "
       "bsRound"},
      {"missing component", Cat({head, S("Menu"), {0x07}, S("MainMenu2"), {0x00}, menu, {0x00}}),
       "Error reading Form1.Menu at byte 20: Invalid property value: no suitable component "
       "MainMenu2"},
      {"missing handler",
       Cat({head, set_menu, S("OnPaint"), {0x07}, S("FormPaint2"), {0x00}, menu, {0x00}}),
       "Error reading Form1.OnPaint at byte 36: Invalid property value: no suitable handler "
       "FormPaint2"},
      {"handler of the wrong kind",
       Cat({head, S("OnPaint"), {0x07}, S("FormMouseDown"), {0x00}, menu, {0x00}}),
       "Error reading Form1.OnPaint at byte 20: Invalid property value: no suitable handler "
       "FormMouseDown"},
      {"duplicate name", Cat({head, set_menu, {0x00}, menu, menu, {0x00}}),
       "Error reading MainMenu1 at byte 59: A component named MainMenu1 already exists"},
      {"length beyond the data",
       Cat({head, {0x00}, menu, S("TProbe"), S("P"), S("Blob"), {0x0A}, U32(100), {1}}),
       "Error reading P.Blob at byte 57: Binary data runs past the end of the stream (100 bytes "
       "wanted, 1 left)"},
      {"bad picture",
       Cat({head,
            {0x00},
            S("TImage"),
            S("Image1"),
            S("Picture.Data"),
            {0x0A},
            U32(5),
            S("TGIF"),
            {0, 0},
            {0x00}}),
       "Error reading Image1.Picture.Data at byte 35: Unknown picture class 'TGIF'"},
      {"trailing garbage", Cat({head, {0x00, 0x00}, {0x00}}),
       "Error reading the stream at byte 22: Unexpected data after the end of the form"},
  };
  for (const auto& c : cases) {
    TTestForm form;
    const int destroyed = TProbe::Destroyed();
    try {
      ReadComponentResource(form, c.Stream, Registry());
      // A non-fatal failure lets the remaining cases run.
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
    }
    EXPECT_EQ(form.ComponentCount(), 0) << c.Name;
    EXPECT_EQ(form.Menu(), nullptr) << c.Name;  // the freed menu is forgotten
    // The comparison adds 1 for the two cases whose probe was created before its property was
    // refused. The case with the overlong blob also has a probe record but expects none destroyed:
    // the stream's structure is checked in full before any component is made.
    EXPECT_EQ(TProbe::Destroyed(), destroyed + (std::string(c.Name) == "unknown property" ||
                                                std::string(c.Name) == "wrong type for binary"))
        << c.Name;
  }
}

// Here the stream's class name decides what is created, so a class missing from the registry is
// "not found". When the caller supplies the root, a differing class is instead reported as a
// mismatch with the expected one.
TEST(ComponentReader, ReadsARootOfARegisteredClass) {
  const std::unique_ptr<TComponent> root = ReadRootComponent(kForm1, Registry());
  ASSERT_NE(dynamic_cast<TTestForm*>(root.get()), nullptr);
  EXPECT_EQ(root->ComponentCount(), 5);
  try {
    ReadRootComponent(OneRecord("TNothing", "X", {}), Registry());
    ADD_FAILURE() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Error reading X at byte 4: Class TNothing not found");
  }
}

}  // namespace
}  // namespace zb::test
