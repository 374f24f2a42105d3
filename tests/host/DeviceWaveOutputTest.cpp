// The wave output on a stand-in sound device that the test pulls buffers from
// as the device's thread would, that can be missing, and that can stop under a
// sound: the device open only around sounds, its driver resting when quiet,
// the game silent without a device, and sound back once a device is there.
#include "platform/host/DeviceWaveOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/media/WaveTestUtil.h"

namespace zb {
namespace {

using namespace std::chrono_literals;
using test::Bytes;

constexpr auto kDeadline = 15s;  // generous: a loaded machine, sanitizers
constexpr auto kNever = std::chrono::hours(1);

template <class F>
bool WaitUntil(F condition) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class TStandInDevice final : public IPcmDevice {
 public:
  // Set by the test: whether a device is there to open, and whether the open
  // one has stopped by itself.
  bool Present = true;
  bool HasStopped = false;

  bool Open(int rate, int buffer_frames, TMixer mixer) override {
    std::lock_guard lock(mutex_);
    ++opened_;
    driver_up_ = true;
    if (!Present) return false;
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(buffer_frames, 256);
    mixer_ = std::move(mixer);
    return true;
  }
  void Close() override {
    std::lock_guard lock(mutex_);
    mixer_ = nullptr;
    ++closed_;
  }
  bool Stopped() override {
    std::lock_guard lock(mutex_);
    return HasStopped;
  }
  void Rest() override {
    std::lock_guard lock(mutex_);
    EXPECT_FALSE(mixer_) << "rested while open";
    driver_up_ = false;
  }

  // One buffer of `frames`, as the device's thread would pull it; empty when
  // the device is closed or stopped.
  std::vector<std::int16_t> Pull(std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (!mixer_ || HasStopped) return {};
    std::vector<std::int16_t> out(frames * 2, 1);
    mixer_(out.data(), frames);
    return out;
  }
  bool IsOpen() {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(mixer_);
  }
  int Opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }
  int Closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  bool DriverUp() {
    std::lock_guard lock(mutex_);
    return driver_up_;
  }
  void Set(bool present, bool stopped) {
    std::lock_guard lock(mutex_);
    Present = present;
    HasStopped = stopped;
  }

 private:
  std::mutex mutex_;
  TMixer mixer_;
  int opened_ = 0;
  int closed_ = 0;
  bool driver_up_ = false;
};

struct TRig {
  explicit TRig(TDeviceWaveOutput::TOptions options)
      : device(new TStandInDevice),
        out(std::unique_ptr<IPcmDevice>(device), options, [this] { ++said; }) {}
  TStandInDevice* device;  // owned by `out`
  TDeviceWaveOutput out;
  int said = 0;  // how often the output told of a missing device
};

TDeviceWaveOutput::TOptions Options(std::chrono::milliseconds close_after,
                                    std::chrono::milliseconds rest_after,
                                    std::chrono::milliseconds retry_after) {
  TDeviceWaveOutput::TOptions o;
  o.CloseAfter = close_after;
  o.RestAfter = rest_after;
  o.RetryAfter = retry_after;
  return o;
}

// 300 mono samples at the output's rate: 300 stereo frames of (v, v).
const std::vector<std::int16_t> kSamples = test::Pattern(300, 100, 50);
const Bytes kSound = test::Wave16(kSamples, 1, 22050);

TEST(DeviceWaveOutput, OpensForASoundHandsItOutThenSilenceClosesWhenQuietAndRests) {
  TRig rig(Options(20ms, 60ms, kNever));
  rig.out.PrepareSound(kSound.data(), kSound.size());
  EXPECT_EQ(rig.device->Opened(), 0) << "nothing opens before a sound";
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    rig.out.PlaySound(kSound.data(), kSound.size());
    ASSERT_TRUE(WaitUntil([&] { return rig.device->IsOpen(); }));
    const std::vector<std::int16_t> first = rig.device->Pull(256);
    const std::vector<std::int16_t> second = rig.device->Pull(256);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(first[2 * i], kSamples[i]) << i;
    for (std::size_t i = 0; i < 44; ++i) ASSERT_EQ(second[2 * i + 1], kSamples[256 + i]) << i;
    for (std::size_t i = 44; i < 256; ++i) ASSERT_EQ(second[2 * i], 0) << "silence after";
    EXPECT_FALSE(rig.out.Playing());
    EXPECT_TRUE(WaitUntil([&] { return !rig.device->IsOpen(); })) << "closed once quiet";
    EXPECT_TRUE(WaitUntil([&] { return !rig.device->DriverUp(); })) << "and the driver rests";
    EXPECT_EQ(rig.device->Opened(), round);
  }
  EXPECT_EQ(rig.said, 0);
}

TEST(DeviceWaveOutput, ARunOfSoundsKeepsTheDeviceOpenAndTheNewestCutsOffTheLast) {
  TRig rig(Options(kNever, kNever, kNever));
  const Bytes other = test::Wave16(test::Pattern(100, -500, 7), 1, 22050);
  for (int i = 0; i < 3; ++i) {
    rig.out.PlaySound(kSound.data(), kSound.size());
    ASSERT_TRUE(WaitUntil([&] { return rig.device->IsOpen(); }));
    rig.device->Pull(10);
    rig.out.PlaySound(other.data(), other.size());  // cuts off the first at once
    const std::vector<std::int16_t> pulled = rig.device->Pull(1);
    EXPECT_EQ(pulled[0], -500);
  }
  EXPECT_EQ(rig.device->Opened(), 1);
  EXPECT_EQ(rig.out.CachedSounds(), 2u);
  rig.out.ReleaseSound(other.data());  // the mixer must not touch it from now on
  EXPECT_FALSE(rig.out.Playing());
  EXPECT_EQ(rig.device->Pull(4), std::vector<std::int16_t>(8, 0));
}

TEST(DeviceWaveOutput, WithoutADeviceTheGameIsSilentSaysSoOnceAndTriesAgainLater) {
  {
    TRig rig(Options(kNever, kNever, kNever));
    rig.device->Set(false, false);
    rig.out.PlaySound(kSound.data(), kSound.size());
    ASSERT_TRUE(WaitUntil([&] { return !rig.out.Playing(); }));
    rig.out.PlaySound(kSound.data(), kSound.size());  // too soon to try again: silent
    EXPECT_FALSE(rig.out.Playing());
    EXPECT_EQ(rig.device->Opened(), 1);
    EXPECT_EQ(rig.said, 1);
  }
  TRig rig(Options(kNever, kNever, 0ms));
  rig.device->Set(false, false);
  for (int i = 1; i <= 3; ++i) {
    rig.out.PlaySound(kSound.data(), kSound.size());
    ASSERT_TRUE(WaitUntil([&] { return !rig.out.Playing(); }));
    EXPECT_EQ(rig.device->Opened(), i);
  }
  EXPECT_EQ(rig.said, 1) << "said once, however often it is tried";
  rig.device->Set(true, false);  // a device comes
  rig.out.PlaySound(kSound.data(), kSound.size());
  ASSERT_TRUE(WaitUntil([&] { return rig.device->IsOpen(); }));
  EXPECT_EQ(rig.device->Pull(1)[0], kSamples[0]);
}

TEST(DeviceWaveOutput, ADeviceThatStopsUnderASoundLeavesTheGameSilentUntilItReturns) {
  TRig rig(Options(kNever, kNever, 0ms));
  rig.out.PlaySound(kSound.data(), kSound.size());
  ASSERT_TRUE(WaitUntil([&] { return rig.device->IsOpen(); }));
  rig.device->Pull(8);
  rig.device->Set(true, true);  // unplugged: no buffer is pulled any more
  // The sound never ends on the device; once it should have, the output
  // finds the device stopped and lets it go.
  EXPECT_TRUE(WaitUntil([&] { return !rig.out.Playing() && !rig.device->IsOpen(); }));
  EXPECT_EQ(rig.device->Closed(), 1);
  rig.device->Set(true, false);  // plugged in again
  rig.out.PlaySound(kSound.data(), kSound.size());
  ASSERT_TRUE(WaitUntil([&] { return rig.device->IsOpen(); }));
  EXPECT_EQ(rig.device->Pull(1)[0], kSamples[0]);
  EXPECT_EQ(rig.said, 0) << "a device was there: nothing to say";
}

}  // namespace
}  // namespace zb
