// The event loop's reading of polled inputs: at every wake while they ask to
// be read often, only when their time has come while they ask for a long wait.
#include "platform/host/EventLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace zb {
namespace {

// A window whose waits return at once, closed after a number of wakes; it
// keeps the longest waits it was given.
struct TWakingWindow final : IHostWindow {
  int WakesLeft = 0;
  std::vector<std::optional<std::int64_t>> Waits;
  bool closed = false;
  void ShowWindow() override {}
  void HideWindow() override {}
  bool WindowOpen() override { return !closed; }
  bool CloseRequested() const override { return closed; }
  void RequestClose() override { closed = true; }
  void WaitForEvents(std::optional<std::int64_t> wait_us) override {
    Waits.push_back(wait_us);
    if (--WakesLeft <= 0) closed = true;
  }
  void Present() override {}
  bool Painted() const override { return true; }
  TPadTargets PadTargets() override { return TPadTargets{}; }
};

struct TIdleInput final : IGameInput {
  bool Idle() override { return true; }
  void MouseMove(TShiftState, int, int) override {}
  void MouseDown(TMouseButton, TShiftState, int, int) override {}
  void MenuPick(TMenuItem&) override {}
  bool Repaint(const TRect&) override { return false; }
};

struct PolledInputs : ::testing::Test {
  TIdleInput input;
  TWakingWindow window;
  TPixelSurface surface{4, 4};
  TCanvas canvas{surface};
  TMonotonicClock clock;
  TEventLoop loop{input, window, canvas, clock, 12};

  // Runs the loop for `wakes` wakes with `poll` answering `wait_us`; returns
  // how often it was called.
  int Polls(int wakes, std::int64_t wait_us) {
    int polls = 0;
    loop.PollInputs([&] {
      ++polls;
      return wait_us;
    });
    window.WakesLeft = wakes;
    window.closed = false;
    loop.Run();
    return polls;
  }
};

TEST_F(PolledInputs, AShortWaitIsReadAtEveryWakeAndBoundsTheSleep) {
  EXPECT_EQ(Polls(5, 16'000), 5);
  for (std::size_t i = 1; i < window.Waits.size(); ++i) {
    ASSERT_TRUE(window.Waits[i].has_value());
    EXPECT_LE(*window.Waits[i], 16'000);
  }
}

TEST_F(PolledInputs, ALongWaitIsReadOnlyWhenItIsOverAndStillBoundsTheSleep) {
  constexpr std::int64_t kHour = 3'600'000'000;
  EXPECT_EQ(Polls(5, kHour), 1);
  ASSERT_TRUE(window.Waits.back().has_value());
  EXPECT_GT(*window.Waits.back(), kHour - 60'000'000);
  EXPECT_LE(*window.Waits.back(), kHour);
  // A wait already over is read at the next wake.
  EXPECT_EQ(Polls(3, 0), 3);
}

}  // namespace
}  // namespace zb
