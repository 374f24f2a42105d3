// Measures how long a sound waits between PlaySound and the moment the mixer
// hands its first sample to the audio driver; run by scripts/measure-sound-latency.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/sdl/SdlWaveOutput.h"
#include "tests/media/WaveTestUtil.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int trials = argc > 1 ? std::atoi(argv[1]) : 200;
  zb::TSdlWaveOutput out;
  if (!out.IsOpen()) {
    std::fprintf(stderr, "no audio device\n");
    return 1;
  }
  // One frame: the sound is over as soon as the mixer has handed it out.
  const zb::test::Bytes click = zb::test::Wave16({1000}, 1, 22050);
  out.PrepareSound(click.data(), click.size());
  std::mt19937 random(1);
  std::uniform_int_distribution<int> pause_us(0, 30000);
  std::vector<double> ms;
  for (int i = 0; i < trials; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
    const auto start = Clock::now();
    out.PlaySound(click.data(), click.size());
    while (out.Playing()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
  std::printf(
      "PlaySound to first sample handed to the driver, %d trials: median %.2f ms, "
      "p90 %.2f ms, p99 %.2f ms, max %.2f ms\n",
      trials, at(0.5), at(0.9), at(0.99), ms.back());
  return 0;
}
