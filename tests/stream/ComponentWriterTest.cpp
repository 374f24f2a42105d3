// Writing components: the bitmap strip's and the wave player's stored records
// byte for byte, what is left out as default, and a whole window written, read
// back and written again to the same bytes and properties.
#include "platform/components/ComponentWriter.h"

#include <gtest/gtest.h>

#include "StreamTestClasses.h"
#include "media/BitmapList.h"
#include "media/WavePlayer.h"
#include "platform/components/ComponentReader.h"
#include "platform/components/FormText.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/ImageList.h"

namespace zb::test {
namespace {

// The explicit length 16 keeps the three zero bytes of the size field; built from the bare
// literal, the string would stop after "RIFF\x24". With the three dots the sample is 19 bytes
// long.
const std::string kWave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + "...";

// Checks the strip's record with a picture and without one. Own properties come first, then the
// design position, then one zero byte closing the property list and one closing the child list.
TEST(ComponentWriter, BitmapStripRecord) {
  TBitmapList strip(nullptr);
  strip.SetName("BitmapList1");
  TBitmap picture;
  const std::string bmp = StripeBmp(250, 3);
  picture.LoadFromBytes(Span(Raw(bmp)));
  strip.SetBitmap(&picture);
  strip.SetNumImages(4);
  strip.SetWidth(60);
  strip.SetTransparent(true);
  strip.DesignLeft = 8;
  strip.DesignTop = 300;

  // The expected picture bytes come from the bitmap's own SaveToStream, so the test fixes how the
  // file is wrapped and not how a BMP is laid out.
  TMemoryStream file;  // the bitmap's own BMP file
  strip.Bitmap()->SaveToStream(file);
  const Bytes bmp_file(file.Bytes().begin(), file.Bytes().end());
  // Stops the test here if nothing was saved, because the next two checks index the first bytes.
  ASSERT_GT(bmp_file.size(), 2u);
  EXPECT_EQ(bmp_file[0], 'B');
  EXPECT_EQ(bmp_file[1], 'M');
  const auto n = static_cast<std::uint32_t>(bmp_file.size());
  // The picture carries two lengths: the outer one counts the inner four-byte length as well,
  // hence n + 4, and the inner one counts the BMP alone. Left is 8 and fits type 0x02 with one
  // byte, while Top is 300, above 127, and takes type 0x03 with two bytes.
  EXPECT_EQ(WriteComponentResource(strip), Cat({Raw("TPF0"),
                                                S("TBitmapList"),
                                                S("BitmapList1"),
                                                S("Bitmap.Data"),
                                                {0x0A},
                                                U32(n + 4),
                                                U32(n),
                                                bmp_file,  // inner length, BMP
                                                S("NumImages"),
                                                {0x02, 0x04},
                                                S("Transparent"),
                                                {0x09},
                                                S("Width"),
                                                {0x02, 0x3C},
                                                S("Left"),
                                                {0x02, 0x08},  // the design position, after the
                                                               // own properties
                                                S("Top"),
                                                {0x03},
                                                U16(300),
                                                {0x00, 0x00}}));

  // Without a picture the Data property disappears, yet NumImages, Transparent and Width are still
  // stored with their initial 1, False and 0. Left and Top are absent because no design position
  // was set.
  TBitmapList empty(nullptr);
  empty.SetName("BitmapList2");
  // The handler is given a name because the stream holds an event as an identifier (0x07) with
  // that name; the function itself cannot be stored.
  empty.OnChange = TNotifyEvent("StripChanged", [](TObject*) {});
  EXPECT_EQ(WriteComponentResource(empty), Cat({Raw("TPF0"),
                                                S("TBitmapList"),
                                                S("BitmapList2"),  // no "Bitmap.Data"
                                                S("NumImages"),
                                                {0x02, 0x01},
                                                S("Transparent"),
                                                {0x08},
                                                S("Width"),
                                                {0x02, 0x00},
                                                S("OnChange"),
                                                {0x07},
                                                S("StripChanged"),
                                                {0x00, 0x00}}));
}

// Unlike the bitmap strip, the wave data has a single length in front of it: U32(19) is followed
// directly by the 19 bytes of kWave. Only DesignLeft is set, so Left appears without Top.
TEST(ComponentWriter, WavePlayerRecordHoldsTheBareFile) {
  TWavePlayer player(nullptr);
  player.SetName("WavePlayer1");
  TMemoryStream image(Span(Raw(kWave)));
  player.Wave()->ReadData(image);
  player.DesignLeft = 40;
  EXPECT_EQ(WriteComponentResource(player), Cat({Raw("TPF0"),
                                                 S("TWavePlayer"),
                                                 S("WavePlayer1"),
                                                 S("Wave.Data"),
                                                 {0x0A},
                                                 U32(static_cast<std::uint32_t>(kWave.size())),
                                                 Raw(kWave),
                                                 S("Left"),
                                                 {0x02, 0x28},
                                                 {0x00, 0x00}}));

  // With no name, wave or position the record shrinks to the class name, a zero length byte for
  // the empty name and the two end markers.
  TWavePlayer silent(nullptr);
  EXPECT_EQ(WriteComponentResource(silent),
            Cat({Raw("TPF0"), S("TWavePlayer"), {0x00}, {0x00, 0x00}}));
}

// Reduces a record to its property names in stored order, so a test can check what is written and
// in which order without spelling out the values.
std::vector<std::string> Names(const TComponentRecord& r) {
  std::vector<std::string> names;
  for (const TPropertyRecord& p : r.Properties) names.push_back(p.Name);
  return names;
}

TEST(ComponentWriter, DefaultsAndUnnamedHandlersAreLeftOut) {
  TImage image(nullptr);
  // Four different nonzero numbers, so none of the bounds could be dropped for being zero.
  image.SetBounds(1, 2, 3, 4);
  EXPECT_EQ(Names(ComponentToRecord(image)),
            (std::vector<std::string>{"Left", "Top", "Width", "Height"}));
  // Enabled and Visible are missing from the first list and appear once they are False, so True is
  // the value that goes unstored.
  image.SetEnabled(false);
  image.SetVisible(false);
  EXPECT_EQ(Names(ComponentToRecord(image)),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "Enabled", "Visible"}));

  TProbe probe(nullptr);
  probe.OnPoke = TNotifyEvent([](TObject*) {});  // assigned in code, no name to store
  // OnPoke is the only thing changed on this probe and it is not in the list. Count, Flag and the
  // font's parts are stored even on a fresh probe, the font as dotted names rather than as one
  // value.
  EXPECT_EQ(Names(ComponentToRecord(probe)),
            (std::vector<std::string>{"Count", "Flag", "Kind", "Styles", "Color", "Font.Charset",
                                      "Font.Color", "Font.Height", "Font.Name", "Font.Style"}));
}

// A window like the game's, built in code.
void BuildWindow(TTestForm& form) {
  form.SetName("Form1");
  form.SetLeft(193);
  form.SetTop(106);
  // BorderIcons and BorderStyle are stored between Top and Caption, which makes Caption the
  // property at index 4 that the round trip test looks up.
  form.SetBorderIcons(biSystemMenu | biMinimize);
  form.SetBorderStyleOrdinal(1);
  form.SetCaption("\u30BE\u30EB\u30DF\u3061\u3083\u3093\u30D6\u30ED\u30C3\u30AF");
  form.SetClientHeight(500);
  form.SetClientWidth(500);
  form.SetColor(clGreen);
  form.Font()->SetCharset(128);
  form.Font()->SetHeight(-12);
  form.Font()->SetName("\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
  form.SetKeyPreview(true);
  form.SetScaled(false);
  // Handlers are fetched through FindMethod so that they carry the name the writer needs. The
  // result is dereferenced unchecked and std::get throws on another event type, so the form must
  // offer a method of this name and kind.
  form.OnPaint = std::get<TNotifyEvent>(*form.FindMethod("FormPaint"));
  form.OnMouseDown = std::get<TMouseEvent>(*form.FindMethod("FormMouseDown"));

  // The components below are created with the form as owner and are not deleted here; the owner is
  // also what FindComponent searches later.
  auto* image = new TImage(&form);
  image->SetName("Image3");
  image->SetParentComponent(&form);
  image->SetBounds(150, 330, 200, 40);
  image->SetEnabled(false);
  image->SetVisible(false);

  auto* menu = new TMainMenu(&form);
  menu->SetName("MainMenu1");
  menu->DesignLeft = 8;
  // The form refers to its menu by component name in the stream, so the menu has to be named for
  // the link to be read back.
  form.SetMenu(menu);
  auto* game = new TMenuItem(&form);
  game->SetName("Game1");
  game->SetCaption("\u30B2\u30FC\u30E0(&G)");
  menu->Items().Add(game);
  for (const char* name : {"GameStart1", "Exit1"}) {
    auto* item = new TMenuItem(&form);
    item->SetName(name);
    item->SetCaption(name);
    // The handler name is built from the item name, for example "GameStart1" gives
    // "GameStart1Click"; a new entry in the loop needs a matching method on the form.
    item->OnClick = std::get<TNotifyEvent>(*form.FindMethod(std::string(name) + "Click"));
    game->Add(item);
  }
  // Index 0 is GameStart1, the first name added by the loop.
  game->Items(0)->SetShortCut(VK_F9);

  auto* list = new TImageList(&form);
  list->SetName("BlockImageList");
  list->SetHeight(30);
  list->SetWidth(64);

  auto* strip = new TBitmapList(&form);
  strip->SetName("BitmapList1");
  // picture, like image_stream below, ends with this function while the component it fills lives
  // on with the form, so later use of the strip must not depend on it.
  TBitmap picture;
  picture.LoadFromBytes(Span(Raw(StripeBmp(250, 3))));
  strip->SetBitmap(&picture);
  // No image count is set here. The 4 expected after reading back is the number of whole images 60
  // wide in a strip 250 wide: 240 are used and 10 are left over.
  strip->SetWidth(60);

  auto* player = new TWavePlayer(&form);
  player->SetName("WavePlayer1");
  TMemoryStream image_stream(Span(Raw(kWave)));
  player->Wave()->ReadData(image_stream);

  auto* a = new TProbe(&form);
  auto* b = new TProbe(&form);
  a->SetName("A");
  b->SetName("B");
  a->SetBuddy(b);
  // Lies below -32768, so it needs the four-byte integer form.
  a->SetCount(-70000);
  // The quote has to survive the conversion to form text and back, where strings are themselves
  // quoted.
  a->SetText("x'y");
  a->SetKind(2);
  a->SetStyles(5);
  a->SetColor(0xFF000008u);
  a->Font()->SetStyle(1);
  a->OnPoke = std::get<TNotifyEvent>(*form.FindMethod("ProbePoke"));
  a->Extra = 12;
  // The length is given because the data begins with a zero byte and would otherwise be an empty
  // string.
  a->Blob = std::string("\0\1\2", 3);
}

TEST(ComponentWriter, WindowWrittenAndReadBackIsTheSame) {
  TTestForm form;
  BuildWindow(form);
  const Bytes stored = WriteComponentResource(form);

  TTestForm copy;
  // Reading fills an existing root, so copy starts as a bare form; the registry supplies the
  // classes for the components inside it.
  ReadComponentResource(copy, stored, Registry());
  // Comparing records and bytes catches what the reader loses, but a property the writer omits
  // would be missing on both sides. The checks on the components themselves further down cover
  // that.
  EXPECT_EQ(ComponentToRecord(copy), ComponentToRecord(form));
  EXPECT_EQ(WriteComponentResource(copy), stored);
  EXPECT_EQ(FormTextToBinary(FormBinaryToText(stored)), stored);

  // Non-ASCII text is stored as a wide string.
  const TComponentRecord r = ParseFormStream(stored);
  EXPECT_EQ(r.Properties[4].Name, "Caption");
  EXPECT_EQ(r.Properties[4].Value.Type, vaWString);

  // The components themselves, as read.
  EXPECT_EQ(copy.Caption(), form.Caption());
  EXPECT_EQ(copy.Font()->Name(), form.Font()->Name());
  ASSERT_NE(copy.Menu(), nullptr);
  TMenuItem* game = copy.Menu()->Items().Items(0);
  EXPECT_EQ(game->Caption(), "\u30B2\u30FC\u30E0(&G)");
  ASSERT_EQ(game->Count(), 2);
  EXPECT_EQ(copy.Menu()->FindShortCut(VK_F9), game->Items(0));
  // dynamic_cast yields null both for a component that was not found and for one of another class,
  // so the one assertion covers both.
  auto* image = dynamic_cast<TImage*>(copy.FindComponent("Image3"));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->Visible());
  auto* strip = dynamic_cast<TBitmapList*>(copy.FindComponent("BitmapList1"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->NumImages(), 4);
  EXPECT_EQ(strip->Width(), 60);
  // The last column of the bottom row in a picture of 250 by 3, so a row cut short or shifted
  // would show.
  EXPECT_EQ(strip->Bitmap()->Surface().At(249, 2), clBlue);
  auto* player = dynamic_cast<TWavePlayer*>(copy.FindComponent("WavePlayer1"));
  ASSERT_NE(player, nullptr);
  // The string is built from pointer and size because the wave contains zero bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player->Wave()->Memory()),
                        static_cast<std::size_t>(player->Wave()->Size())),
            kWave);
  auto* a = dynamic_cast<TProbe*>(copy.FindComponent("A"));
  ASSERT_NE(a, nullptr);
  // The buddy must be the B inside copy and not the one belonging to form.
  EXPECT_EQ(a->Buddy(), copy.FindComponent("B"));
  EXPECT_EQ(a->Blob, std::string("\0\1\2", 3));
  // Sends a real mouse press through the copy, which shows that the stored name was bound to the
  // copy's own method. A handler never called would leave the count at 0.
  copy.MouseDown(mbLeft, 0, 1, 1);
  EXPECT_EQ(copy.calls["FormMouseDown"], 1);
}

}  // namespace
}  // namespace zb::test
