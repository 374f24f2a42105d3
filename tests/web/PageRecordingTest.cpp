// The page's game recorded in memory as the page wires it: the session's
// door leads to the recording, the game reads its keys and clock through the
// session's sources and the taps. Whatever the page hands the game (keys,
// fingers, a pad, the pointer, menu picks), the game so far, taken out at any
// moment while the recording goes on, replays to its final line and its
// picture; a recording that outgrows its room says so instead of giving half.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/headless/RecordingWaveOutput.h"
#include "platform/web/PageSession.h"
#include "replay/MemoryRecording.h"
#include "replay/ReplayRun.h"
#include "replay/ServiceTaps.h"
#include "replay/SessionSources.h"
#include "replay/WindowPicture.h"

namespace zb {
namespace {

class TNoView final : public IPageView {
 public:
  void ShowPixels(int, int, int, int, const std::uint8_t*) override {}
  void ShowMenu(const std::string&) override {}
  void ShowEnded() override {}
};

// The page's program as app/WebMain.cpp builds it, on a clock the test moves.
struct TPageProgram {
  explicit TPageProgram(std::size_t room = TMemoryRecording::kMaxBytes)
      : Recording(
            Session.Direct(), *Form, Taps, Sources, [this] { return Clock.NowMicroseconds(); },
            room) {
    Session.SteerBar([this] { return Form->BarX + BarWidth / 2; }, BarStep / 2);
    Session.LeadTo(Recording.Door());
    Session.Start();
  }

  // Moves the clock to when the page's timer goes off and runs it.
  bool RunTimer() {
    const std::optional<std::int64_t> wait = Session.Wait();
    if (!wait) return false;
    Now += static_cast<double>(*wait) / 1000.0 + 0.3;
    Session.Frame();
    return true;
  }

  double Now = 81234.5;
  TPageKeyboard Keyboard;
  TPageClock Clock{[this] { return Now; }};
  TRecordingWaveOutput Sounds;
  TSessionSources Sources{Keyboard, Clock};
  TServiceTaps Taps{Sources, Sources, Sounds};
  TApplication Application{Taps, Taps, Taps};
  std::unique_ptr<TForm1> Form = CreateMainForm(Application);
  TNoView View;
  TPageSession Session{*Form, Application, Keyboard, Clock, View, FramePeriod};
  TMemoryRecording Recording;
};

// Plays a seeded game as a person at the page would: keys, fingers held and
// moved, a pad, the pointer and clicks on the pictures, the menu's start
// command, the timer running between.
void PlayAtThePage(TPageProgram& p, std::uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* keys[] = {"ArrowLeft", "ArrowRight", "F9"};
  for (int i = 0; i < steps; ++i) {
    const int what = pick(100);
    if (!p.RunTimer() || what < 2) {
      // Title or game over (or now and then): a tap or a click on a picture,
      // F9, or the pad's start button.
      const int how = pick(4);
      if (how == 0) {
        p.Session.TouchStart(7, 250, pick(2) == 0 ? 300 : 350, true);
        p.Session.TouchEnd(7);
      } else if (how == 1) {
        p.Session.MouseMove(0, 0, 250, 350);
        p.Session.MouseDown(0, kDomLeftButton, 0, 250, 350);
      } else if (how == 2) {
        p.Session.Key("F9", true, 0);
        p.Session.Key("F9", false, 0);
      } else {
        p.Session.Pad(TPadState{.Start = true});
        p.Session.Pad(TPadState{});
      }
    } else if (what < 6) {
      p.Session.Key(keys[pick(3)], pick(2) == 0, 0);
    } else if (what < 10) {
      const int finger = pick(2);
      if (pick(3) == 0) {
        p.Session.TouchEnd(finger);
      } else {
        p.Session.TouchStart(finger, pick(500), 420, true);
      }
    } else if (what < 12) {
      p.Session.TouchMove(pick(2), pick(500));
    } else if (what < 14) {
      p.Session.Pad(TPadState{.Left = pick(3) == 0, .Right = pick(3) == 0, .Start = pick(9) == 0});
    } else if (what < 15) {
      p.Session.PickMenuItem(1);  // the start command (disabled during play)
    }
  }
}

struct TReplayed {
  std::string LastLine;
  TPixelSurface Picture{1, 1, 0};
};

TReplayed Replay(const std::string& script) {
  TReplayed r;
  TReplayRun run(std::nullopt, [&r](const std::string& line) { r.LastLine = line; });
  std::istringstream in(script);
  EXPECT_FALSE(RunReplayScript(in, run));
  r.Picture = ComposeWindow(run.Finish());
  return r;
}

std::string FinalLine(const std::string& script) {
  const std::size_t end = script.find_last_not_of('\n');
  return script.substr(script.rfind('\n', end) + 1, end - script.rfind('\n', end));
}

bool SamePicture(const TPixelSurface& a, const TPixelSurface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(),
                    b.Data());
}

TEST(PageRecording, TheGameSoFarReplaysToItsFinalLineWhileRecordingGoesOn) {
  TPageProgram p;
  p.Session.Focus(true);
  for (int part = 0; part < 3; ++part) {
    PlayAtThePage(p, 100 + static_cast<std::uint32_t>(part), 4000);
    const std::optional<std::string> script = p.Recording.SoFar();
    ASSERT_TRUE(script);
    ASSERT_TRUE(script->starts_with("outer-width 500\npaint\n")) << script->substr(0, 40);
    const TReplayed replayed = Replay(*script);
    EXPECT_EQ("# final " + replayed.LastLine, FinalLine(*script)) << "part " << part;
    EXPECT_TRUE(SamePicture(replayed.Picture, ComposeWindow(*p.Form))) << "part " << part;
    // Taken out once more, nothing has changed: the same text.
    EXPECT_EQ(p.Recording.SoFar(), script);
  }
  // The seeds played games through every kind of input.
  const std::string all = *p.Recording.SoFar();
  for (const char* line :
       {"\nkeys L\n", "\nkeys R\n", "\nmenu start\n", "\nclick 250 3", "\nmove "})
    EXPECT_NE(all.find(line), std::string::npos) << line;
}

TEST(PageRecording, ARecordingThatOutgrowsItsRoomStopsWhole) {
  TPageProgram p(2000);
  p.Session.Focus(true);
  p.Session.Key("F9", true, 0);
  ASSERT_TRUE(p.Recording.SoFar());
  PlayAtThePage(p, 7, 3000);
  EXPECT_EQ(p.Recording.SoFar(), std::nullopt);
  EXPECT_GT(p.Session.Frames(), 1000u);  // the game went on all the same
}

}  // namespace
}  // namespace zb
