// Recording a game as the window plays it and playing recordings back, on the
// headless platform: a host-like driver plays long seeded games through the
// recorder; the replay tool must end on the recording's final line with the
// same picture, and the player must bring a fresh game to that same state at
// the recorded pace, then go on live.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "game/ButtonAreas.h"
#include "platform/forms/GameInput.h"
#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/headless/RecordingWaveOutput.h"
#include "replay/GamePlayer.h"
#include "replay/GameRecorder.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayTrace.h"
#include "replay/ServiceTaps.h"
#include "replay/SessionSources.h"
#include "replay/WindowPicture.h"

namespace zb {
namespace {

// The window's outer width in these games (a framed window).
constexpr int kOuterWidth = 502;

// A program as the window runs it, without the window: the real keyboard and
// clock, the session's sources and the taps, the game, and the plain door.
struct THeadlessProgram {
  THeldKeys Keys;
  TManualTicks Clock{7'000'000};  // the real clock starts anywhere
  TRecordingWaveOutput Sounds;
  TSessionSources Sources{Keys, Clock};
  TServiceTaps Taps{Sources, Sources, Sounds};
  TApplication Application{Taps, Taps, Taps};
  std::unique_ptr<TForm1> Form = CreateMainForm(Application);
  TDirectInput Direct{*Form, Application};
  std::int64_t NowUs = 9'000'000'000;  // the host's microsecond clock, days after boot

  THeadlessProgram() {
    Form->OuterWidthProvider([] { return kOuterWidth; });
  }
  TRect Client() const { return Rect(0, 0, 500, 500); }
  // The game's state as the replay tool would print it, whatever the step.
  std::string State() const { return TraceLine("state", 0, *Form, {}); }
};

// Everything written to a FILE, kept in memory.
struct TMemoryFile {
  char* Data = nullptr;
  std::size_t Size = 0;
  std::FILE* File = open_memstream(&Data, &Size);
  ~TMemoryFile() {
    if (File != nullptr) std::fclose(File);
    std::free(Data);
  }
  std::string Text() {
    std::fflush(File);
    return std::string(Data, Size);
  }
};

// Plays a seeded game through `door` as a player at the window would: idle
// calls at uneven times (frames when 12 ms have passed), arrows held and let
// go, the pointer over the pictures and elsewhere, clicks (Start and Continue
// after a game over), the menu's start command, repaints of parts and of all,
// and now and then a long pause.
void PlayAGame(THeadlessProgram& p, IGameInput& door, std::uint32_t seed, int steps) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  door.Repaint(p.Client());  // the window appears
  for (int i = 0; i < steps; ++i) {
    const int what = pick(1000);
    if (what < 900) {
      const std::uint32_t ms = what < 5 ? 150000 : static_cast<std::uint32_t>(1 + pick(14));
      p.Clock.Advance(ms);
      p.NowUs += std::int64_t{ms} * 1000;
      door.Idle();
    } else if (what < 950) {
      p.Keys.SetArrows(pick(3) == 0, pick(3) == 0);
    } else if (what < 970) {
      door.MouseMove(0, pick(520) - 10, pick(520) - 10);
    } else if (what < 985) {
      // A game over shows Start and Continue: press one of them, or anywhere.
      const int target = pick(3);
      const int x = target < 2 ? 250 : pick(500);
      const int y = target == 0 ? 290 : target == 1 ? 345 : pick(500);
      door.MouseDown(mbRight, 0, x, y);
    } else if (what < 990) {
      door.MenuPick(*p.Form->GameStart1);
    } else {
      const int x = pick(500), y = pick(500);
      door.Repaint(pick(4) == 0 ? p.Client() : Bounds(x, y, 1 + pick(500 - x), 1 + pick(500 - y)));
    }
  }
}

struct TRecorded {
  std::string Script;
  std::string FinalState;  // the recorded game's state at the end
  TPixelSurface FinalPicture{1, 1, 0};
};

TRecorded Record(std::uint32_t seed, int steps) {
  THeadlessProgram p;
  TMemoryFile file;
  TRecorded out;
  {
    TGameRecorder recorder(p.Direct, *p.Form, p.Taps, p.Sources, file.File,
                           [&p] { return p.NowUs; });
    PlayAGame(p, recorder, seed, steps);
    EXPECT_TRUE(recorder.Finish());
  }
  out.Script = file.Text();
  out.FinalState = p.State();
  out.FinalPicture = ComposeWindow(*p.Form);
  return out;
}

// The replay tool's run of a script: its trace lines and its game.
struct TReplayed {
  std::vector<std::string> Lines;
  std::unique_ptr<TReplayRun> Run;
};

TReplayed Replay(const std::string& script) {
  TReplayed r;
  r.Run = std::make_unique<TReplayRun>(std::nullopt,
                                       [&r](const std::string& line) { r.Lines.push_back(line); });
  std::istringstream in(script);
  EXPECT_FALSE(RunReplayScript(in, *r.Run));
  return r;
}

std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

bool SamePicture(const TPixelSurface& a, const TPixelSurface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(),
                    b.Data());
}

TEST(Recording, ReplaysToTheFinalLineAndPicture) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    const TRecorded recorded = Record(seed, 60000);
    const std::string& script = recorded.Script;
    ASSERT_TRUE(script.starts_with("outer-width 502\n")) << script.substr(0, 80);
    // Frames a period apart fold into runs; nothing but the final line is a comment.
    EXPECT_NE(script.find("\nrun "), std::string::npos);
    const std::string last = LastLine(script);
    ASSERT_TRUE(last.starts_with("# final cmd=")) << last;
    EXPECT_EQ(script.find("# "), script.size() - last.size() - 1);

    const TReplayed replayed = Replay(script);
    ASSERT_FALSE(replayed.Lines.empty());
    EXPECT_EQ("# final " + replayed.Lines.back(), last) << "seed " << seed;
    const TForm1& game = replayed.Run->Finish();
    EXPECT_EQ(TraceLine("state", 0, game, {}), recorded.FinalState) << "seed " << seed;
    EXPECT_TRUE(SamePicture(ComposeWindow(game), recorded.FinalPicture)) << "seed " << seed;
    // The seeds play real games: stages started, scores made, games lost.
    EXPECT_NE(script.find("menu start"), std::string::npos);
    EXPECT_NE(recorded.FinalState.find(" go="), std::string::npos);
  }
}

TEST(Recording, AWindowOpenedAndClosedEndsOnItsFirstPaint) {
  THeadlessProgram p;
  TMemoryFile file;
  TGameRecorder recorder(p.Direct, *p.Form, p.Taps, p.Sources, file.File, [] { return 0; });
  recorder.Repaint(p.Client());
  ASSERT_TRUE(recorder.Finish());
  const std::string script = file.Text();
  EXPECT_EQ(script.substr(0, script.find('\n')), "outer-width 502");
  const TReplayed replayed = Replay(script);
  ASSERT_EQ(replayed.Lines.size(), 2u);
  EXPECT_TRUE(replayed.Lines[1].starts_with("cmd=paint t=1000 "));
  EXPECT_EQ("# final " + replayed.Lines[1], LastLine(script));
}

TEST(Recording, LinesWaitAtMostASecondBeforeTheyAreWritten) {
  THeadlessProgram p;
  TMemoryFile file;
  TGameRecorder recorder(p.Direct, *p.Form, p.Taps, p.Sources, file.File, [&p] { return p.NowUs; });
  recorder.Repaint(p.Client());
  recorder.MenuPick(*p.Form->GameStart1);
  EXPECT_EQ(file.Text(), "");
  // A frame every 12 ms: nothing written until the first line is a second old.
  const std::int64_t start = p.NowUs;
  std::optional<std::int64_t> due = recorder.Pump();
  ASSERT_TRUE(due);
  EXPECT_EQ(*due, start + 1'000'000);
  for (int frame = 0; frame < 90; ++frame) {
    p.Clock.Advance(12);
    p.NowUs += 12000;
    recorder.Idle();
    if (p.NowUs < *due) {
      EXPECT_EQ(file.Text(), "") << p.NowUs;
    }
  }
  EXPECT_EQ(file.Text(), "outer-width 502\npaint\nmenu start\nrun 84\n");
  EXPECT_TRUE(recorder.Pump());  // the rest of the run waits
}

TEST(Recording, AFileThatCannotBeWrittenIsReported) {
  THeadlessProgram p;
  std::FILE* full = std::fopen("/dev/full", "w");  // every write fails: no space left
  ASSERT_NE(full, nullptr);
  {
    TGameRecorder recorder(p.Direct, *p.Form, p.Taps, p.Sources, full, [] { return 0; });
    recorder.Repaint(p.Client());
    EXPECT_FALSE(recorder.Finish());
  }
  std::fclose(full);
}

// The player plays a recording into a fresh game, driven as the window's loop
// drives it: woken when the next input is due, and the host's own inputs
// meanwhile set aside.
TEST(Playing, BringsAFreshGameToTheRecordedStateAtTheRecordedPace) {
  const TRecorded recorded = Record(4, 30000);
  TReplayScript script;
  std::istringstream in(recorded.Script);
  ASSERT_FALSE(ReadReplayScript(in, script));
  std::int64_t recorded_ms = 0;
  for (const TReplayCommand& c : script.Steps)
    recorded_ms += c.Verb == TReplayVerb::Idle ? c.A : c.Verb == TReplayVerb::Run ? 12 * c.A : 0;

  THeadlessProgram p;
  TGamePlayer player(p.Direct, *p.Form, p.Sources, script);
  player.Start(0);
  std::int64_t now = 0;
  int wakes = 0;
  while (player.State() == TGamePlayer::TState::Playing) {
    const std::optional<std::int64_t> wait = player.Poll(now);
    if (!wait) break;
    ASSERT_GT(*wait, 0);
    // Inputs of the player at the window while the recording plays: set aside.
    player.MouseDown(mbLeft, ssLeft, 250, 290);
    player.MenuPick(*p.Form->GameStart1);
    p.Keys.SetArrows(true, false);
    EXPECT_TRUE(player.Idle());
    EXPECT_FALSE(player.Repaint(p.Client()));
    now += *wait;
    ++wakes;
  }
  EXPECT_EQ(player.State(), TGamePlayer::TState::Waiting);
  EXPECT_EQ(now, recorded_ms * 1000);  // the last frame at its recorded time
  EXPECT_GT(wakes, 1000);
  EXPECT_EQ(p.State(), recorded.FinalState);
  EXPECT_TRUE(SamePicture(ComposeWindow(*p.Form), recorded.FinalPicture));
  EXPECT_EQ(p.Form->Width(), kOuterWidth);  // the recording's, all along

  // At the end the game holds still: no frame, no pointer, until a press.
  p.Keys.SetArrows(false, false);
  p.Clock.Advance(100);
  EXPECT_TRUE(player.Idle());
  player.MouseMove(0, 250, 345);
  EXPECT_FALSE(player.Poll(now + 100000));
  EXPECT_EQ(p.State(), recorded.FinalState);
  const std::uint32_t played = p.Sources.PlayedTick();
  player.MouseDown(mbLeft, ssLeft, 5, 5);  // a press anywhere goes live
  EXPECT_EQ(player.State(), TGamePlayer::TState::Live);
  // Live, the clock goes on from the recording's, not from the real clock.
  p.Clock.Advance(7);
  EXPECT_EQ(p.Sources.GetTickCount(), played + 7);
  EXPECT_EQ(p.Form->Width(), kOuterWidth);
}

TEST(Playing, GoesLiveOnAnArrowKeyOrTheStartCommandAfterTheEnd) {
  std::istringstream in("menu start\nrun 50\n");
  TReplayScript script;
  ASSERT_FALSE(ReadReplayScript(in, script));
  for (const bool by_key : {true, false}) {
    THeadlessProgram p;
    TGamePlayer player(p.Direct, *p.Form, p.Sources, script);
    player.Start(0);
    EXPECT_EQ(player.Poll(1'000'000), std::nullopt);
    ASSERT_EQ(player.State(), TGamePlayer::TState::Waiting);
    EXPECT_EQ(p.Form->Stage, 1);
    if (by_key) {
      p.Keys.SetArrows(false, true);
      player.Poll(1'100'000);
    } else {
      player.MenuPick(*p.Form->GameStart1);  // disabled while a game runs: live, and nothing more
    }
    EXPECT_EQ(player.State(), TGamePlayer::TState::Live);
    EXPECT_EQ(p.Form->Width(), 506);  // the replay tool's when the recording gives none
  }
}

// Playing and recording at once: the new recording holds the played part and
// what followed live, and replays to where the game ended.
TEST(Playing, RecordedWhilePlayingReplaysTheWholeGame) {
  const TRecorded first = Record(5, 8000);
  TReplayScript script;
  std::istringstream in(first.Script);
  ASSERT_FALSE(ReadReplayScript(in, script));

  THeadlessProgram p;
  TMemoryFile file;
  std::string final_line;
  {
    // The host's inputs reach the player first; the player's go through the recorder.
    TGameRecorder recorder(p.Direct, *p.Form, p.Taps, p.Sources, file.File,
                           [&p] { return p.NowUs; });
    TGamePlayer through(recorder, *p.Form, p.Sources, script);
    through.Start(p.NowUs);
    while (const std::optional<std::int64_t> wait = through.Poll(p.NowUs)) p.NowUs += *wait;
    ASSERT_EQ(through.State(), TGamePlayer::TState::Waiting);
    EXPECT_EQ(p.State(), first.FinalState);
    through.MenuPick(*p.Form->GameStart1);
    PlayAGame(p, through, 6, 3000);
    ASSERT_TRUE(recorder.Finish());
    final_line = recorder.FinalLine();
  }
  const std::string script2 = file.Text();
  EXPECT_TRUE(script2.starts_with("outer-width 502\n"));
  const TReplayed replayed = Replay(script2);
  EXPECT_EQ("# final " + replayed.Lines.back(), final_line);
  EXPECT_EQ(TraceLine("state", 0, replayed.Run->Finish(), {}), p.State());
}

}  // namespace
}  // namespace zb
