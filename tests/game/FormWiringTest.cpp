// The main window's wiring: published handlers by name, binding of the stored
// components by name and class, the create and exit handlers.
#include <gtest/gtest.h>

#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/headless/RecordingWaveOutput.h"
#include "replay/GameHarness.h"

namespace zb {
namespace {

TEST(FormWiring, PublishesEveryHandlerByNameWithItsEventType) {
  TGameHarness h;
  const TForm1& g = h.Game();
  // A handler is kept as one of several event types, so a name must both be found and hold the
  // expected type.
  for (const char* name : {"FormCreate", "FormPaint", "GameStart1Click", "Exit1Click"})
    EXPECT_TRUE(g.FindMethod(name) && std::holds_alternative<TNotifyEvent>(*g.FindMethod(name)))
        << name;
  // Written in lower case on purpose: the lookup ignores case.
  EXPECT_TRUE(std::holds_alternative<TMouseEvent>(*g.FindMethod("formmousedown")));
  EXPECT_TRUE(std::holds_alternative<TMouseMoveEvent>(*g.FindMethod("FormMouseMove")));
  EXPECT_TRUE(std::holds_alternative<TIdleEvent>(*g.FindMethod("AppIdle")));
  EXPECT_EQ(g.FindMethod("FormResize"), nullptr);
}

TEST(FormWiring, BindingNamesTheComponentThatIsMissingOrOfTheWrongClass) {
  THeldKeys keys;
  TManualTicks ticks;
  TRecordingWaveOutput wave;
  TApplication app(keys, ticks, wave);
  // Built without the harness, so the form has none of its stored components yet.
  TForm1 form(app);
  try {
    form.BindComponents();
    ADD_FAILURE() << "bound an empty window";
  } catch (const EComponentError& e) {
    EXPECT_NE(std::string(e.what()).find("Image1"), std::string::npos) << e.what();
  }
  for (const char* name : {"Image1", "Image2", "Image3", "Image4"}) {
    auto* image = new TImage(&form);
    image->SetName(name);
  }
  // The images are now in place, so binding gets as far as the menu. The name is found there, but
  // on a component of another class, and the error must name it all the same.
  auto* wrong = new TImageList(&form);
  wrong->SetName("MainMenu1");
  try {
    form.BindComponents();
    ADD_FAILURE() << "bound an image list as the main menu";
  } catch (const EComponentError& e) {
    EXPECT_NE(std::string(e.what()).find("MainMenu1"), std::string::npos) << e.what();
  }
}

TEST(FormWiring, ConnectsTheWavePlayersAndRunsCreateAndExit) {
  TGameHarness h;
  TForm1& g = h.Game();
  EXPECT_EQ(g.HiScore, 0);
  g.WavePlayer2->Play();
  ASSERT_EQ(h.Sounds.Played().size(), 1u);
  // The output is handed the component's own wave memory, so the address is compared and not just
  // the contents.
  EXPECT_EQ(h.Sounds.Played()[0].Image, g.WavePlayer2->Wave()->Memory());
  EXPECT_EQ(h.Sounds.Played()[0].Size, static_cast<std::size_t>(g.WavePlayer2->Wave()->Size()));
  bool closed = false;
  g.OnCloseRequest = [&closed] { closed = true; };
  // Goes through the menu item rather than calling the handler, which tests the connection between
  // them too.
  g.Exit1->Click();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace zb
