// The cost of one frame step with its drawing, of a full paint, and of the
// counters, on the headless canvas with the pictures of the stored form.
#include <benchmark/benchmark.h>

#include "platform/graphics/CanvasEcho.h"
#include "replay/GameHarness.h"

namespace zb {
namespace {

// A game on the full stage 10 layout, ball in play below the grid.
void SetUpPlay(TGameHarness& h) {
  h.StartFromMenu();
  TForm1& g = h.Game();
  g.Stage = 10;
  g.LoadLayout(10);
  g.Score = 12340;
  g.HiScore = 56780;
  g.FormPaint(nullptr);
  g.ServeWait = 0;
}

// One frame as the idle handler runs it: the ball erased, moved and drawn,
// the bar erased, moved and drawn, both counters redrawn, the grid tested.
void BM_StepFrame(benchmark::State& state) {
  TGameHarness h;
  SetUpPlay(h);
  TForm1& g = h.Game();
  h.Keys.SetArrows(false, true);
  for (auto _ : state) {
    // Put ball and bar back each time so that every frame does the same work.
    g.BallX = 200;
    g.BallY = 330;
    g.BallDX = 3;
    g.BallDY = -3;
    g.BarX = 200;
    g.StepFrame();
    benchmark::DoNotOptimize(g.Surface().Data());
  }
}
BENCHMARK(BM_StepFrame);

// Frames of play: the bar runs from side to side and back, the ball flies
// below the grid, and the surface is read every 60 frames. With argument 1,
// as a window host that draws the fills and pictures on the window sees it:
// every fill and picture is shown by the echo, so the canvas owes their
// pixels until it is read.
class TShowingEcho : public ICanvasEcho {
  bool Fill(const TRect&, TColor) override { return true; }
  bool Picture(const TRect&, int, int, const TNamedPicture&) override { return true; }
};

void BM_StepFramePlayed(benchmark::State& state) {
  TGameHarness h;
  SetUpPlay(h);
  TForm1& g = h.Game();
  TShowingEcho echo;
  if (state.range(0) != 0) g.Canvas().SetEcho(&echo);
  int frame = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) {
      h.Keys.SetArrows(frame % 120 == 0, frame % 120 != 0);
      g.BallX = 200;
      g.BallY = 330;
      g.BallDX = 3;
      g.BallDY = -3;
      benchmark::DoNotOptimize(g.Surface().Data());
    }
    g.StepFrame();
    ++frame;
  }
  g.Canvas().SetEcho(nullptr);
}
BENCHMARK(BM_StepFramePlayed)->Arg(0)->Arg(1);

// The playfield paint of a serve: background, 56 blocks, bar, ball, counters,
// spare balls.
void BM_FormPaint(benchmark::State& state) {
  TGameHarness h;
  SetUpPlay(h);
  for (auto _ : state) {
    h.Game().FormPaint(nullptr);
    benchmark::DoNotOptimize(h.Game().Surface().Data());
  }
}
BENCHMARK(BM_FormPaint);

// The same paint after a game over, with the overlay's two passes.
void BM_FormPaintGameOver(benchmark::State& state) {
  TGameHarness h;
  SetUpPlay(h);
  h.Game().OverlayShown = 1;
  for (auto _ : state) {
    h.Game().FormPaint(nullptr);
    benchmark::DoNotOptimize(h.Game().Surface().Data());
  }
}
BENCHMARK(BM_FormPaintGameOver);

void BM_DrawScores(benchmark::State& state) {
  TGameHarness h;
  SetUpPlay(h);
  for (auto _ : state) {
    h.Game().DrawScores();
    benchmark::DoNotOptimize(h.Game().Surface().Data());
  }
}
BENCHMARK(BM_DrawScores);

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
