// The cost of a played frame as a window host shows it: the game's frame step,
// then the client picture brought up to date in an enlarged image by the
// pixels that changed, at scales 1 and 2; once with the image in the cache and
// once with the caches swept between frames, as they are when 12 ms of other
// programs have run since the last frame; and a serve, the whole playfield
// painted again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/host/ClientPicture.h"
#include "replay/GameHarness.h"

namespace zb {
namespace {

// More than a core's own caches and a good part of the shared one, as a
// frame finds them after the X server and the rest of the desktop have run.
constexpr std::size_t kSweepBytes = 16u << 20;

// A game started from the menu and shown whole in an image enlarged `scale`
// times, laid out as the X server's.
struct TShownGame {
  explicit TShownGame(int scale)
      : side(500 * scale),
        image(static_cast<std::size_t>(side) * side),
        enlarged{image.data(), side, scale, TPixelOrder::RedBlueSwapped} {
    h.StartFromMenu();
    TChangedArea all;
    picture.Refresh(Rect(0, 0, 500, 500), enlarged, all);
  }
  // The pixels the changes since the last call put in the image.
  std::uint64_t Show() {
    std::uint64_t shown = 0;
    for (const TRect& r : picture.RefreshChanges(enlarged)) shown += r.Width() * r.Height();
    return shown;
  }
  TGameHarness h;
  TForm1& g = h.Game();
  TClientPicture picture{g};
  int side;
  std::vector<std::uint32_t> image;
  TEnlargedImage enlarged;
};

void BM_PlayedFrame(benchmark::State& state) {
  const bool swept = state.range(1) != 0;
  TShownGame game(static_cast<int>(state.range(0)));
  TGameHarness& h = game.h;
  std::vector<std::uint8_t> sweep(swept ? kSweepBytes : 0);
  std::uint64_t frames = 0, shown = 0;
  for (auto _ : state) {
    if (swept) {
      state.PauseTiming();
      for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<std::uint8_t>(i);
      benchmark::DoNotOptimize(sweep.data());
      state.ResumeTiming();
    }
    // The bar sweeps from side to side, a second each way; a lost game starts again.
    h.Keys.SetArrows(frames / 83 % 2 == 0, frames / 83 % 2 == 1);
    if (!h.IdleInstalled()) h.StartFromMenu();
    h.Idle(12);
    shown += game.Show();
    ++frames;
  }
  state.counters["shown px/frame"] = static_cast<double>(shown) / frames;
}
BENCHMARK(BM_PlayedFrame)->ArgsProduct({{1, 2}, {0}})->ArgNames({"scale", "swept"});
// A fixed count: each frame's sweep takes longer than the frame.
BENCHMARK(BM_PlayedFrame)
    ->ArgsProduct({{1, 2}, {1}})
    ->ArgNames({"scale", "swept"})
    ->Iterations(4000);

// A serve: the whole playfield painted again (the fill, the blocks, the bar,
// the ball and the counters) and brought up to date in the enlarged image,
// where only the bar and the ball have moved.
void BM_Serve(benchmark::State& state) {
  TShownGame game(static_cast<int>(state.range(0)));
  TForm1& g = game.g;
  std::uint64_t serves = 0, shown = 0;
  for (auto _ : state) {
    // The bar and the ball where a lost ball leaves them, shown.
    state.PauseTiming();
    g.BarX = static_cast<std::int32_t>(serves % 2 == 0 ? 20 : 380);
    g.BallX = 100;
    g.BallY = 452;
    g.FormPaint(nullptr);
    game.Show();
    state.ResumeTiming();
    g.ServeBall();
    shown += game.Show();
    ++serves;
  }
  state.counters["shown px/serve"] = static_cast<double>(shown) / serves;
}
BENCHMARK(BM_Serve)->Arg(1)->Arg(2)->ArgName("scale");

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
