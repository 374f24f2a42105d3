// The program at rest costs nothing: on the title screen, and once a game's
// sounds have ended and no frame runs, no thread of it wakes more than twice
// a second. A wake is counted when the thread goes back to sleep (a voluntary
// context switch), so that another program taking the processor from it on a
// busy machine does not count. Played on ALSA's null device, so that a
// working device and ALSA's own threads take part on a machine without a
// sound card.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameWindow.h"
#include "tests/support/TestFiles.h"

namespace zb::e2e {
namespace {

using test::ScratchDir;

struct TThreadWakes {
  std::string Name;
  long long Wakes = 0;
};

// Every thread of process `pid` with the times it has gone to sleep so far.
std::map<std::string, TThreadWakes> ThreadWakes(pid_t pid) {
  std::map<std::string, TThreadWakes> threads;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    TThreadWakes t;
    std::ifstream(task.path() / "comm") >> t.Name;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) t.Wakes = std::stoll(line.substr(24));
    threads[task.path().filename().string()] = t;
  }
  return threads;
}

// The last line of a file or of some text, up to its sounds (the state log
// names none), or empty.
std::string LastLineBeforeSounds(std::istream& in) {
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) last = line;
  return last.substr(0, last.find(" snd="));
}

class AtRest : public GameWindow {
 protected:
  std::vector<std::string> ExtraEnvironment() const override {
    return {"SDL_AUDIODRIVER=alsa", "AUDIODEV=null", "ZB_STATE_LOG=" + StateLog()};
  }
  std::string StateLog() const { return (dir_ / "state.log").string(); }

  // Each thread with the times it went to sleep over `span` from now.
  std::map<std::string, TThreadWakes> WakesOver(std::chrono::seconds span) {
    const auto before = ThreadWakes(game_->Pid());
    std::this_thread::sleep_for(span);
    auto wakes = ThreadWakes(game_->Pid());
    for (auto& [tid, t] : wakes)
      if (const auto b = before.find(tid); b != before.end()) t.Wakes -= b->second.Wakes;
    return wakes;
  }

  // No thread wakes more than twice a second over the next four seconds
  // (eight wakes at most, against the four the gamepad look takes), once the
  // program has settled: the work it puts off until the title shows (the
  // sound's start, the look for pads) goes on for a while after it, the
  // longer the busier the machine. A program that never rests never settles.
  void ExpectQuiet(const char* where) {
    constexpr auto kSettle = std::chrono::seconds(1);
    constexpr int kSettleTries = 30;
    bool settled = false;
    for (int i = 0; i < kSettleTries && !settled; ++i) {
      const auto wakes = WakesOver(kSettle);
      ASSERT_FALSE(wakes.empty()) << "the program is gone: " << game_->Errors();
      settled = std::all_of(wakes.begin(), wakes.end(),
                            [&](const auto& w) { return w.second.Wakes <= 2 * kSettle.count(); });
    }
    ASSERT_TRUE(settled) << where << ": the program did not settle in " << kSettleTries << " s";
    constexpr auto kSpan = std::chrono::seconds(4);
    const auto wakes = WakesOver(kSpan);
    ASSERT_FALSE(wakes.empty()) << "the program is gone: " << game_->Errors();
    for (const auto& [tid, t] : wakes)
      EXPECT_LE(t.Wakes, 2 * kSpan.count()) << where << ": thread " << t.Name << " (" << tid << ")";
  }

  ScratchDir dir_;
};

TEST_F(AtRest, NoThreadWakesMoreThanTwiceASecondOnTheTitleOrAfterTheSounds) {
  ExpectQuiet("the title");
  // A game's start played back: the ball comes down onto the bar and strikes
  // a block, each with its sound; then the game holds its last picture and
  // runs no frame.
  const std::string played = (dir_ / "start.rec").string();
  std::ofstream(played) << "outer-width 500\nmenu start\nrun 150\n";
  TProcess replay({ZB_REPLAY_TOOL, played}, {});
  ASSERT_EQ(replay.Wait(kDeadline), std::optional<int>(0));
  std::istringstream trace(replay.Output());
  const std::string last = LastLineBeforeSounds(trace);
  game_.reset();
  std::filesystem::remove(StateLog());
  StartProgram({"--play", played}, ExtraEnvironment(), 1);
  // The game's state after each frame, as the replay tool prints it: played
  // back to the end once it shows the replay's last line.
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::ifstream log(StateLog());
        return LastLineBeforeSounds(log) == last;
      },
      60s))
      << game_->Errors();
  EXPECT_GT(ThreadWakes(game_->Pid()).size(), 1u) << "no sound was played";
  // The device closes after the last sound, and SDL's audio stops after it.
  std::this_thread::sleep_for(4s);
  ExpectQuiet("after the sounds");
  EXPECT_EQ(game_->Errors(), "");
}

}  // namespace
}  // namespace zb::e2e
