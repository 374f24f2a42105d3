// zb-probe: measurements of the real program from outside, for the scripts in
// scripts/. "startup PROGRAM [RUNS]" starts the program RUNS times on the X
// display named by DISPLAY and prints, for each run, the milliseconds from
// starting it until the screen shows the whole title (picture and Start button).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/e2e/Reference.h"
#include "tests/e2e/XSession.h"

namespace zb::e2e {
namespace {

constexpr int kMenuBarHeight = 25;

// Points spread over the client area, polled cheaply before the whole screen is compared.
std::vector<TPoint> SamplePoints() {
  std::vector<TPoint> points;
  for (int y = 10; y < 500; y += 240)
    for (int x = 10; x < 500; x += 240) points.push_back(TPoint{x, y});
  points.push_back(TPoint{250, 300});  // on the Start button
  return points;
}

bool Matches(TXClient& x, const TRect& client, const TPixelSurface& expected,
             const std::vector<TPoint>& points) {
  for (const TPoint& p : points) {
    const TPixelSurface one = x.Capture(Bounds(client.Left + p.X, client.Top + p.Y, 1, 1));
    if (one.At(0, 0) != expected.At(p.X, p.Y)) return false;
  }
  const TPixelSurface all = x.Capture(client);
  for (int y = 0; y < 500; ++y)
    for (int xx = 0; xx < 500; ++xx)
      if (all.At(xx, y) != expected.At(xx, y)) return false;
  return true;
}

// Milliseconds from start to the painted title, or -1 when it never showed.
double StartupOnce(TXClient& x, const std::string& program, const TPixelSurface& title) {
  const auto start = std::chrono::steady_clock::now();
  TProcess game({program}, {"SDL_AUDIODRIVER=" + std::string(std::getenv("SDL_AUDIODRIVER")
                                                                 ? std::getenv("SDL_AUDIODRIVER")
                                                                 : "dummy")});
  TWindowId window = 0;
  TRect client;
  const std::vector<TPoint> points = SamplePoints();
  const bool shown = WaitUntil(
      [&] {
        if (window == 0) {
          window = x.FindWindow("zorumi-block");
          if (window == 0) return false;
          const TRect frame = x.Geometry(window);
          client = Bounds(frame.Left, frame.Top + kMenuBarHeight, 500, 500);
        }
        return Matches(x, client, title, points);
      },
      std::chrono::seconds(20), std::chrono::milliseconds(1));
  const auto end = std::chrono::steady_clock::now();
  x.RequestClose(window);
  game.Wait(std::chrono::seconds(5));
  if (!shown) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

int Startup(const std::string& program, int runs) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) {
    std::fprintf(stderr, "zb-probe: DISPLAY is not set\n");
    return 1;
  }
  TXClient x(display);
  const TPixelSurface title = ExpectedScreen([](TReferenceGame&) {});
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = StartupOnce(x, program, title);
    if (ms < 0) {
      std::fprintf(stderr, "zb-probe: run %d: the title never showed\n", i + 1);
      return 1;
    }
    std::printf("run %d: %.1f ms\n", i + 1, ms);
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("first paint of the title: median %.1f ms, max %.1f ms over %d runs\n",
              times[times.size() / 2], times.back(), runs);
  return 0;
}

}  // namespace
}  // namespace zb::e2e

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "startup" && (argc == 3 || argc == 4)) {
    const int runs = argc == 4 ? std::atoi(argv[3]) : 10;
    if (runs < 1 || runs > 1000) {
      std::fprintf(stderr, "zb-probe: RUNS must be 1 to 1000\n");
      return 2;
    }
    try {
      return zb::e2e::Startup(argv[2], runs);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zb-probe: %s\n", e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "usage: zb-probe startup PROGRAM [RUNS]\n");
  return 2;
}
