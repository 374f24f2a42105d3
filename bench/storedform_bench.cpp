// The cost of creating the main window from the stored form the program
// carries: the stream read, every picture decoded, every sound parsed and
// converted once for the output, the window's create event.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "app/MainForm.h"
#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/services/WaveFormat.h"

namespace zb {
namespace {

// A wave output that does the work a real one does ahead of the first play:
// parse each image and convert it to the device's 16-bit stereo frames, kept.
class TPreparingWaveOutput final : public IWaveOutput {
 public:
  void PlaySound(const std::uint8_t*, std::size_t) override {}
  void ReleaseSound(const std::uint8_t* image) override { prepared_.erase(image); }
  void PrepareSound(const std::uint8_t* image, std::size_t size) override {
    try {
      prepared_[image] = DecodeToStereo16(ParseWave({image, size}), 22050);
    } catch (const EInvalidWave&) {
      prepared_.erase(image);  // an unplayable image stays silent
    }
  }
  std::size_t Prepared() const { return prepared_.size(); }

 private:
  std::map<const std::uint8_t*, std::vector<std::int16_t>> prepared_;
};

void BM_CreateMainForm(benchmark::State& state) {
  THeldKeys keys;
  TManualTicks ticks;
  for (auto _ : state) {
    TPreparingWaveOutput wave;
    TApplication application(keys, ticks, wave);
    std::unique_ptr<TForm1> form = CreateMainForm(application);
    benchmark::DoNotOptimize(form.get());
    if (wave.Prepared() != 3) state.SkipWithError("the three sounds were not prepared");
    state.PauseTiming();  // the window's destruction is not part of the start
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateMainForm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
