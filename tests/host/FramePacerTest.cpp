// Frame pacing against a simulated game and a simulated wait: each frame as soon
// as it is due, few idle calls per frame, no spin, through the tick's wrap.
#include "platform/host/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zb {
namespace {

// The game's side of an idle call: a frame when 12 whole ticks have passed
// since the last one, the difference taken on the wrapping 32-bit tick.
struct SimulatedGame {
  std::uint32_t last_tick = 0;
  bool Idle(std::uint32_t tick) {
    if (static_cast<std::uint32_t>(tick - last_tick) < 12) return false;
    last_tick = tick;
    return true;
  }
};

struct LoopRun {
  std::vector<std::int64_t> frames_us;  // when each frame ran
  int idle_calls = 0;
};

// Runs the loop for `duration_us` from `start_us`; each wait overshoots by
// `late_us`, and an event wakes the loop every `event_every_us` (0: never).
LoopRun Simulate(std::int64_t start_us, std::int64_t duration_us, std::int64_t late_us,
                 std::int64_t event_every_us) {
  TFramePacer pacer(12);
  SimulatedGame game;
  game.last_tick = static_cast<std::uint32_t>(start_us / 1000 - 1000);
  LoopRun run;
  std::int64_t now = start_us;
  std::int64_t next_event = event_every_us ? start_us + event_every_us : INT64_MAX;
  while (now < start_us + duration_us) {
    const std::int64_t tick_ms = now / 1000;
    ++run.idle_calls;
    const bool drew = game.Idle(static_cast<std::uint32_t>(tick_ms));
    if (drew) run.frames_us.push_back(now);
    const std::optional<std::int64_t> wait = pacer.AfterIdle(false, drew, tick_ms, now);
    EXPECT_TRUE(wait.has_value());
    EXPECT_GT(*wait, 0) << "an idle call that is not done must never be repeated without a wait";
    const std::int64_t wake = now + *wait + late_us;
    if (next_event <= wake) {
      now = next_event;
      next_event += event_every_us;
    } else {
      now = wake;
    }
  }
  return run;
}

TEST(FramePacer, FramesRunWhenDueWithoutSpinning) {
  struct Case {
    const char* name;
    std::int64_t start_us;
    std::int64_t late_us;
    std::int64_t event_every_us;
  };
  const std::int64_t wrap_us = (std::int64_t{1} << 32) * 1000;
  const Case cases[] = {
      {"on time", 5'000'300, 0, 0},
      {"late wakes", 5'000'300, 150, 0},
      {"events between frames", 5'000'300, 60, 3'700},
      {"across the tick's wrap", wrap_us - 600'000, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoopRun run = Simulate(c.start_us, 1'200'000, c.late_us, c.event_every_us);
    ASSERT_GE(run.frames_us.size(), 95u);
    // Each frame runs as soon as it is due (12 ticks after the one before), late
    // by no more than the wait's own overshoot.
    for (std::size_t i = 1; i < run.frames_us.size(); ++i) {
      const std::int64_t due_us = (run.frames_us[i - 1] / 1000 + 12) * 1000;
      ASSERT_GE(run.frames_us[i], due_us) << "frame " << i;
      ASSERT_LE(run.frames_us[i] - due_us, c.late_us) << "frame " << i;
    }
    // One call per frame, plus one after each event (which finds no frame due).
    const std::size_t events = c.event_every_us ? 1'200'000 / c.event_every_us : 0;
    EXPECT_LE(static_cast<std::size_t>(run.idle_calls), run.frames_us.size() + events + 2);
  }
}

TEST(FramePacer, WaitsForEventsWhenDoneAndRetriesSoonWhenNothingWasDue) {
  TFramePacer pacer(12);
  EXPECT_FALSE(pacer.AfterIdle(true, false, std::nullopt, 1'000'000).has_value());
  // A frame at tick 1000 read at 1000.4 ms: the next is due at 1012.0 ms.
  EXPECT_EQ(pacer.AfterIdle(false, true, 1000, 1'000'400), 11'600);
  // Woken early by an event: wait the rest.
  EXPECT_EQ(pacer.AfterIdle(false, false, 1005, 1'005'000), 7'000);
  // Due, yet the handler drew nothing: try again after a short slice, not at once.
  EXPECT_EQ(pacer.AfterIdle(false, false, 1013, 1'013'000), TFramePacer::kRetryMicroseconds);
}

}  // namespace
}  // namespace zb
