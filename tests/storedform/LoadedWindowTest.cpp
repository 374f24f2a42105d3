// The main window as the stored form creates it: its properties, its menu with
// captions, shortcut and handlers, the game's fields bound to the components
// read, and the refusals of a stored form that cannot make the window.
#include <gtest/gtest.h>

#include "platform/components/FormStream.h"
#include "storedform/StoredForm.h"
#include "tests/storedform/LoadedProgram.h"

namespace zb {
namespace {

TEST(LoadedWindow, HasTheFixedWindowProperties) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  EXPECT_EQ(f.Name(), "Form1");
  EXPECT_EQ(f.Caption(), "ゾルミちゃんブロック");
  EXPECT_EQ(f.Left(), 193);
  EXPECT_EQ(f.Top(), 106);
  EXPECT_EQ(f.ClientWidth(), 500);
  EXPECT_EQ(f.ClientHeight(), 500);
  EXPECT_EQ(f.Surface().Width(), 500);
  EXPECT_EQ(f.Surface().Height(), 500);
  EXPECT_EQ(f.Color(), clGreen);
  EXPECT_EQ(f.BorderStyle(), TFormBorderStyle::bsSingle);
  EXPECT_EQ(f.BorderIcons(), biSystemMenu | biMinimize);
  EXPECT_TRUE(f.KeyPreview());
  EXPECT_FALSE(f.Scaled());
  EXPECT_EQ(f.Font()->Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(f.Font()->Charset(), 128);  // Shift-JIS
  EXPECT_EQ(f.Font()->Height(), -12);
  EXPECT_EQ(f.Font()->Color(), 0xFF000008u);  // the window-text colour
  EXPECT_EQ(f.Menu(), f.MainMenu1);
}

TEST(LoadedWindow, TheMenuNestsItsItemsWithCaptionsShortcutAndHandlers) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  const TMenuItem& bar = f.MainMenu1->Items();
  ASSERT_EQ(bar.Count(), 1);
  EXPECT_EQ(bar.Items(0), f.Game1);
  EXPECT_EQ(f.Game1->Caption(), "ゲーム(&G)");
  ASSERT_EQ(f.Game1->Count(), 2);
  EXPECT_EQ(f.Game1->Items(0), f.GameStart1);
  EXPECT_EQ(f.Game1->Items(1), f.Exit1);
  EXPECT_EQ(f.GameStart1->Caption(), "ゲーム開始(&S)");
  EXPECT_EQ(f.Exit1->Caption(), "終了(&X)");
  EXPECT_EQ(f.MainMenu1->FindShortCut(VK_F9), f.GameStart1);
  EXPECT_EQ(f.Exit1->ShortCut(), 0);
  EXPECT_FALSE(f.Game1->OnClick);
  EXPECT_TRUE(f.GameStart1->Enabled());
}

// The stored handler names reach the window's own members.
TEST(LoadedWindow, StoredHandlersRunTheWindowsMembers) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  EXPECT_EQ(f.OnCreate.Name(), "FormCreate");
  EXPECT_EQ(f.OnPaint.Name(), "FormPaint");
  EXPECT_EQ(f.OnMouseDown.Name(), "FormMouseDown");
  EXPECT_EQ(f.OnMouseMove.Name(), "FormMouseMove");

  bool closed = false;
  f.OnCloseRequest = [&closed] { closed = true; };
  f.Exit1->Click();
  EXPECT_TRUE(closed);

  EXPECT_EQ(f.Stage, 0);
  f.GameStart1->Click();
  EXPECT_EQ(f.Stage, 1);
  EXPECT_TRUE(static_cast<bool>(p.Application.OnIdle));

  f.HiScore = 7;
  f.DoCreate();  // FormCreate clears the best score
  EXPECT_EQ(f.HiScore, 0);
}

TEST(LoadedWindow, NamedFieldsAreTheComponentsRead) {
  TLoadedProgram p;
  TForm1& f = *p.Form;
  const std::pair<const char*, TComponent*> fields[] = {
      {"Image1", f.Image1},
      {"Image4", f.Image4},
      {"MainMenu1", f.MainMenu1},
      {"GameStart1", f.GameStart1},
      {"BlockImageList", f.BlockImageList},
      {"DigitImageList", f.DigitImageList},
      {"BitmapList1", f.BitmapList1},
      {"BitmapList3", f.BitmapList3},
      {"WavePlayer3", f.WavePlayer3},
  };
  for (const auto& [name, field] : fields) {
    EXPECT_NE(field, nullptr) << name;
    EXPECT_EQ(f.FindComponent(name), field) << name;
  }
  // The picture controls are placed on the window, the others are not.
  EXPECT_EQ(f.Image1->GetParentComponent(), &f);
  EXPECT_EQ(f.BlockImageList->Owner(), &f);
}

std::vector<std::uint8_t> Embedded() {
  const std::span<const std::uint8_t> s = FindStoredForm("TFORM1");
  return {s.begin(), s.end()};
}

TEST(LoadedWindow, RefusesAStoredFormThatCannotMakeTheWindow) {
  THeldKeys keys;
  TManualTicks clock;
  TRecordingWaveOutput sounds;
  TApplication app(keys, clock, sounds);

  // Cut short inside the pictures: the reader's error.
  std::vector<std::uint8_t> cut = Embedded();
  cut.resize(cut.size() / 2);
  EXPECT_THROW(CreateMainForm(app, cut), EReadError);

  // Without the stage-clear player the game cannot bind its field.
  TComponentRecord root = ParseFormStream(Embedded());
  std::erase_if(root.Children, [](const TComponentRecord& c) { return c.Name == "WavePlayer3"; });
  try {
    CreateMainForm(app, WriteFormStream(root));
    FAIL() << "a form without WavePlayer3 was accepted";
  } catch (const EComponentError& e) {
    EXPECT_NE(std::string(e.what()).find("WavePlayer3"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zb
