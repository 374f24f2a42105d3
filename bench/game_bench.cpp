// The cost of one frame step with its drawing, of a full paint, and of the
// counters, on the headless canvas with the pictures of the stored form.
#include <benchmark/benchmark.h>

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
