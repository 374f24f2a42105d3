// Measures how long a sound waits between PlaySound and the moment the mixer
// hands its first sample to the audio driver; run by
// scripts/measure-sound-latency.sh. Three cases: sounds in a run (the device
// open), a sound after a pause (the device closed, its driver up), and a sound
// after a long quiet (the driver resting too).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/sdl/SdlWaveOutput.h"
#include "tests/media/WaveTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// PlaySound to the first sample handed out, `trials` times, each after a pause
// drawn by `pause`.
template <class Pause>
std::vector<double> Trials(zb::TSdlWaveOutput& out, const zb::test::Bytes& click, int trials,
                           Pause pause) {
  std::vector<double> ms;
  for (int i = 0; i < trials; ++i) {
    std::this_thread::sleep_for(pause());
    const auto start = Clock::now();
    out.PlaySound(click.data(), click.size());
    while (out.Playing()) std::this_thread::sleep_for(100us);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return ms;
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
  std::printf("%s, %zu trials: median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n", what,
              ms.size(), at(0.5), at(0.9), at(0.99), ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  bool no_device = false;
  zb::TSdlWaveOutput out(zb::TSdlWaveOutput::TOptions{}, [&no_device] { no_device = true; });
  // One frame: the sound is over as soon as the mixer has handed it out.
  const zb::test::Bytes click = zb::test::Wave16({1000}, 1, 22050);
  out.PrepareSound(click.data(), click.size());
  std::mt19937 random(1);
  std::uniform_int_distribution<int> pause_us(0, 30000);
  const std::vector<double> run =
      Trials(out, click, trials, [&] { return std::chrono::microseconds(pause_us(random)); });
  if (no_device) {
    std::fprintf(stderr, "no audio device\n");
    return 1;
  }
  Report("PlaySound to first sample handed to the driver, sounds in a run (device open)", run);
  Report("after 0.5 s of quiet (device closed, driver up)",
         Trials(out, click, std::max(1, trials / 10), [] { return 500ms; }));
  Report("after 3.5 s of quiet (device closed, driver resting)",
         Trials(out, click, std::max(1, std::min(trials / 20, 10)), [] { return 3500ms; }));
  return 0;
}
