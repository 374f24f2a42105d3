// Sounds for the page's audio: each image converted once into two float
// channels, the newest sound cutting off the one playing, unplayable and
// released images stopping it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/PageWaveOutput.h"
#include "tests/media/WaveTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

// Records what the page's audio is asked to do.
class TAudioLog final : public IPageAudio {
 public:
  struct TLoaded {
    int Id, Rate;
    std::vector<float> Left, Right;
  };
  void Load(int id, int rate, const float* left, const float* right, std::size_t frames) override {
    Loaded.push_back({id, rate, {left, left + frames}, {right, right + frames}});
    Calls += "load" + std::to_string(id) + " ";
  }
  void Play(int id) override { Calls += "play" + std::to_string(id) + " "; }
  void Stop() override { Calls += "stop "; }
  void Unload(int id) override { Calls += "unload" + std::to_string(id) + " "; }

  std::vector<TLoaded> Loaded;
  std::string Calls;
};

TEST(PageWaveOutput, ConvertsEachImageOnceToFloatChannels) {
  TAudioLog audio;
  TPageWaveOutput out(audio);
  const Bytes stereo = test::Wave16({16384, -32768, 0, 32767}, 2, 22050);
  out.PrepareSound(stereo.data(), stereo.size());
  out.PrepareSound(stereo.data(), stereo.size());
  out.PlaySound(stereo.data(), stereo.size());
  EXPECT_EQ(audio.Calls, "load0 play0 ");
  ASSERT_EQ(audio.Loaded.size(), 1u);
  EXPECT_EQ(audio.Loaded[0].Rate, 22050);
  EXPECT_EQ(audio.Loaded[0].Left, (std::vector<float>{0.5f, 0.0f}));
  EXPECT_EQ(audio.Loaded[0].Right, (std::vector<float>{-1.0f, 32767.0f / 32768.0f}));
  EXPECT_EQ(out.IdOf(stereo.data(), stereo.size()), 0);
}

TEST(PageWaveOutput, MonoGoesToBothChannelsAndOddRatesAreConverted) {
  TAudioLog audio;
  TPageWaveOutput out(audio);
  const Bytes mono = test::Wave16({8192, -8192}, 1, 11025);
  const Bytes slow = test::Wave16(test::Pattern(4000, 100, 50), 1, 2000);
  out.PlaySound(mono.data(), mono.size());  // not prepared before: prepared now
  out.PlaySound(slow.data(), slow.size());
  ASSERT_EQ(audio.Loaded.size(), 2u);
  EXPECT_EQ(audio.Loaded[0].Rate, 11025);
  EXPECT_EQ(audio.Loaded[0].Left, audio.Loaded[0].Right);
  EXPECT_EQ(audio.Loaded[0].Left, (std::vector<float>{0.25f, -0.25f}));
  // 2000 frames a second is below what audio buffers take: resampled, same length in time.
  EXPECT_EQ(audio.Loaded[1].Rate, TPageWaveOutput::kFallbackRate);
  EXPECT_NEAR(static_cast<double>(audio.Loaded[1].Left.size()), 2.0 * 44100, 2.0);
  EXPECT_EQ(audio.Calls, "load0 play0 load1 play1 ");
}

TEST(PageWaveOutput, NullAndUnplayableImagesStopTheSoundAndAreParsedOnce) {
  TAudioLog audio;
  TPageWaveOutput out(audio);
  const Bytes good = test::Wave16({1000, 2000}, 1, 22050);
  const Bytes broken = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const Bytes silent = test::Wave16({}, 1, 22050);  // no frames: nothing to play
  out.PlaySound(good.data(), good.size());
  out.PlaySound(broken.data(), broken.size());
  out.PlaySound(broken.data(), broken.size());  // nothing playing: nothing to stop
  out.PlaySound(good.data(), good.size());
  out.PlaySound(silent.data(), silent.size());
  out.PlaySound(good.data(), good.size());
  out.PlaySound(nullptr, 0);
  EXPECT_EQ(audio.Calls, "load0 play0 stop play0 stop play0 stop ");
  EXPECT_EQ(out.IdOf(broken.data(), broken.size()), -1);
}

TEST(PageWaveOutput, ReleasingAnImageStopsItWhilePlayingAndForgetsIt) {
  TAudioLog audio;
  TPageWaveOutput out(audio);
  const Bytes a = test::Wave16({1000, 2000}, 1, 22050);
  const Bytes b = test::Wave16({3000, 4000}, 1, 22050);
  out.PrepareSound(a.data(), a.size());
  out.PrepareSound(b.data(), b.size());
  out.PlaySound(b.data(), b.size());
  out.ReleaseSound(a.data());  // not the one playing
  out.ReleaseSound(b.data());
  out.ReleaseSound(nullptr);
  EXPECT_EQ(audio.Calls, "load0 load1 play1 unload0 stop unload1 ");
  // Prepared anew, it gets a new number.
  out.PlaySound(a.data(), a.size());
  EXPECT_EQ(out.IdOf(a.data(), a.size()), 2);
}

}  // namespace
}  // namespace zb
