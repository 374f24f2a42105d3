// The SDL wave output on SDL's disk driver (what was played, read back from the
// file it writes), on the dummy driver, and with no device at all.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlWaveOutput.h"
#include "tests/media/WaveTestUtil.h"

namespace zb {
namespace {

using test::Bytes;
using Frame = std::array<std::int16_t, 2>;
using namespace std::chrono_literals;

// Generous margins: these run on a loaded machine and under sanitizers.
constexpr auto kHeadStart = 300ms;  // a sound surely started playing
constexpr auto kDeadline = 15s;     // a short sound surely ended

void UseDriver(const char* driver) {
  setenv("SDL_AUDIODRIVER", driver, 1);
}

template <class F>
bool WaitUntil(F condition) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

bool WaitUntilQuiet(const TSdlWaveOutput& out) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (out.Playing()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::vector<Frame> MonoFrames(const std::vector<std::int16_t>& s) {
  std::vector<Frame> f;
  for (std::int16_t v : s) f.push_back({v, v});
  return f;
}
std::vector<Frame> StereoFrames(const std::vector<std::int16_t>& s) {
  std::vector<Frame> f;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) f.push_back({s[i], s[i + 1]});
  return f;
}

// What the disk driver wrote: 16-bit stereo frames, and where we are reading.
struct Played {
  std::vector<Frame> frames;
  std::size_t at = 0;

  explicit Played(const Bytes& file) {
    for (std::size_t i = 0; i + 4 <= file.size(); i += 4)
      frames.push_back({static_cast<std::int16_t>(file[i] | (file[i + 1] << 8)),
                        static_cast<std::int16_t>(file[i + 2] | (file[i + 3] << 8))});
  }
  static bool Silent(const Frame& f) { return f[0] == 0 && f[1] == 0; }
  void SkipSilence() {
    while (at < frames.size() && Silent(frames[at])) ++at;
  }
  // How many frames from here equal the start of `sound`; moves past them.
  std::size_t Match(const std::vector<Frame>& sound) {
    std::size_t n = 0;
    while (at < frames.size() && n < sound.size() && frames[at] == sound[n]) ++at, ++n;
    return n;
  }
  // Frames from here to the last one that is not silent; moves past them.
  std::size_t SoundLength() {
    std::size_t end = frames.size();
    while (end > at && Silent(frames[end - 1])) --end;
    const std::size_t length = end > at ? end - at : 0;
    at = end;
    return length;
  }
  bool RestSilent() const {
    for (std::size_t i = at; i < frames.size(); ++i)
      if (!Silent(frames[i])) return false;
    return true;
  }
};

// The disk driver with its output file in a scratch folder.
class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDriver("disk");
    setenv("SDL_DISKAUDIOFILE", (dir_ / "played.raw").c_str(), 1);
  }
  // Closes the device (and with it the file) and reads what was played.
  Played Finish(std::unique_ptr<TSdlWaveOutput>& out) {
    out.reset();
    return Played(test::ReadFileBytes(dir_ / "played.raw"));
  }
  test::ScratchDir dir_;
};

const std::vector<std::int16_t> kLong = test::Pattern(22050 * 2, 1000, 20000);  // 2 s, mono
const std::vector<std::int16_t> kShort = test::Pattern(2 * 4410, -9000, 3000);  // 0.2 s, stereo

TEST_F(DiskOutput, TheNewestSoundCutsOffTheOnePlaying) {
  auto out = std::make_unique<TSdlWaveOutput>();
  const Bytes first = test::Wave16(kLong, 1, 22050);
  const Bytes second = test::Wave16(kShort, 2, 22050);
  out->PlaySound(first.data(), first.size());
  std::this_thread::sleep_for(kHeadStart);
  out->PlaySound(second.data(), second.size());
  ASSERT_TRUE(WaitUntilQuiet(*out));
  EXPECT_EQ(out->CachedSounds(), 2u);

  Played played = Finish(out);
  played.SkipSilence();
  const std::size_t cut = played.Match(MonoFrames(kLong));
  EXPECT_GT(cut, 0u) << "the first sound started";
  EXPECT_LT(cut, kLong.size()) << "and was cut off";
  EXPECT_EQ(played.Match(StereoFrames(kShort)), kShort.size() / 2)
      << "the second sound follows at once, from its start, whole";
  EXPECT_TRUE(played.RestSilent());
}

TEST_F(DiskOutput, ANullUnplayableOrReleasedImageStopsTheSound) {
  const Bytes corrupt{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a'};
  const char* const ways[] = {"null image", "unplayable image", "released image"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    auto out = std::make_unique<TSdlWaveOutput>();
    auto sound = std::make_unique<Bytes>(test::Wave16(kLong, 1, 22050));
    out->PlaySound(sound->data(), sound->size());
    EXPECT_TRUE(out->Playing());
    std::this_thread::sleep_for(kHeadStart);
    const std::string w = way;
    if (w == "null image") out->PlaySound(nullptr, 0);
    if (w == "unplayable image") out->PlaySound(corrupt.data(), corrupt.size());
    if (w == "released image") {
      out->ReleaseSound(sound->data());
      EXPECT_EQ(out->CachedSounds(), 0u);
      sound.reset();  // the mixer must not touch what it played from
    }
    EXPECT_FALSE(out->Playing());
    std::this_thread::sleep_for(100ms);

    Played played = Finish(out);
    played.SkipSilence();
    const std::size_t cut = played.Match(MonoFrames(kLong));
    EXPECT_GT(cut, 0u);
    EXPECT_LT(cut, kLong.size());
    EXPECT_TRUE(played.RestSilent());
  }
}

TEST_F(DiskOutput, ConvertsEveryFormatToTheDevice) {
  const Bytes u8{0, 64, 128, 200, 255, 1, 2, 3};  // samples, interleaved when stereo
  std::vector<std::int16_t> from_u8;
  for (std::uint8_t v : u8) from_u8.push_back(static_cast<std::int16_t>((v - 128) * 256));
  const std::vector<std::int16_t> level = test::Pattern(2205, 4000, 2000);
  const struct {
    const char* name;
    Bytes file;
    std::vector<Frame> exact;  // the frames played, when no resampling is involved
    std::size_t frames;        // else about how many frames are played
  } cases[] = {
      {"8-bit mono", test::Riff({test::FmtChunk({1, 1, 22050, 8}), test::Chunk("data", u8)}),
       MonoFrames(from_u8), u8.size()},
      {"8-bit stereo", test::Riff({test::FmtChunk({1, 2, 22050, 8}), test::Chunk("data", u8)}),
       StereoFrames(from_u8), u8.size() / 2},
      {"16-bit mono at 11025, doubled", test::Wave16(level, 1, 11025), {}, 2 * level.size()},
      {"16-bit mono at 44100, halved", test::Wave16(level, 1, 44100), {}, level.size() / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = std::make_unique<TSdlWaveOutput>();
    out->PlaySound(c.file.data(), c.file.size());
    ASSERT_TRUE(WaitUntilQuiet(*out));
    Played played = Finish(out);
    played.SkipSilence();
    if (!c.exact.empty()) {
      EXPECT_EQ(played.Match(c.exact), c.exact.size());
    } else {
      // Resampled: the sound's length follows the rate.
      const double length = static_cast<double>(played.SoundLength());
      EXPECT_NEAR(length, static_cast<double>(c.frames), 0.02 * static_cast<double>(c.frames));
    }
    EXPECT_TRUE(played.RestSilent());
  }
}

TEST(DummyOutput, PlaysInRealTimeAndShutsDownWhilePlaying) {
  UseDriver("dummy");
  const Bytes half_second = test::Wave16(test::Pattern(11025, 500, 100), 1, 22050);
  const Bytes long_one = test::Wave16(kLong, 1, 22050);
  TSdlWaveOutput::TOptions options;
  options.SampleRate = 44100;  // the other rate the device may run at: sounds are resampled
  options.BufferFrames = 512;
  for (const TSdlWaveOutput::TOptions& o : {TSdlWaveOutput::TOptions{}, options}) {
    SCOPED_TRACE(o.SampleRate);
    auto out = std::make_unique<TSdlWaveOutput>(o);
    out->PrepareSound(half_second.data(), half_second.size());
    EXPECT_EQ(out->CachedSounds(), 1u);
    out->PlaySound(half_second.data(), half_second.size());
    out->PlaySound(half_second.data(), half_second.size());
    EXPECT_EQ(out->CachedSounds(), 1u) << "parsed and converted once";
    EXPECT_TRUE(out->Playing());
    EXPECT_TRUE(WaitUntil([&] { return out->IsOpen(); }));
    EXPECT_TRUE(WaitUntilQuiet(*out));
    out->PlaySound(long_one.data(), long_one.size());
    out.reset();  // stops the sound and closes the device
  }
}

TEST(DummyOutput, TheDeviceIsOpenOnlyAroundSounds) {
  UseDriver("dummy");
  const Bytes tick = test::Wave16(test::Pattern(441, 500, 100), 1, 22050);  // 20 ms
  TSdlWaveOutput::TOptions options;
  options.CloseAfter = 50ms;
  TSdlWaveOutput out(options);
  out.PrepareSound(tick.data(), tick.size());
  EXPECT_FALSE(out.IsOpen()) << "nothing to play yet";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    out.PlaySound(tick.data(), tick.size());
    EXPECT_TRUE(WaitUntil([&] { return out.IsOpen(); }));
    EXPECT_TRUE(WaitUntilQuiet(out));
    EXPECT_TRUE(WaitUntil([&] { return !out.IsOpen(); })) << "closed once quiet";
  }
}

TEST(NoDevice, EverythingIsSilentNothingFailsAndItIsSaidOnce) {
  const struct {
    const char* name;
    const char* driver;
  } cases[] = {
      {"audio does not start", "no-such-driver"},
      // ALSA starts but opens the device named here: it has none to open.
      {"no device to open", "alsa"},
  };
  setenv("AUDIODEV", "zb-no-such-device", 1);
  const Bytes sound = test::Wave16(kShort, 2, 22050);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseDriver(c.driver);
    int said = 0;
    TSdlWaveOutput::TOptions options;
    options.RetryAfter = 0ms;  // every sound tries the device again
    TSdlWaveOutput out(options, [&said] { ++said; });
    out.PrepareSound(sound.data(), sound.size());
    for (int i = 0; i < 3; ++i) {
      out.PlaySound(sound.data(), sound.size());
      EXPECT_TRUE(WaitUntilQuiet(out));
      EXPECT_FALSE(out.IsOpen());
    }
    out.PlaySound(nullptr, 0);
    out.ReleaseSound(sound.data());
    EXPECT_EQ(out.CachedSounds(), 0u);
    EXPECT_EQ(said, 1);
  }
  unsetenv("AUDIODEV");
}

}  // namespace
}  // namespace zb
