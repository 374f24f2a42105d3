// The wave output attached after start-up: what was prepared before the device
// came is prepared on it as it is attached; nothing asked before then plays.
#include "platform/host/LateWaveOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/headless/RecordingWaveOutput.h"

namespace zb {
namespace {

TEST(LateWaveOutput, PreparesOnAttachWhatWasPreparedAndNotReleased) {
  const std::array<std::uint8_t, 4> a{}, b{}, c{};
  TLateWaveOutput late;
  late.PrepareSound(a.data(), 10);
  late.PrepareSound(b.data(), 20);
  late.PrepareSound(c.data(), 30);
  late.ReleaseSound(b.data());      // freed before the device came: never prepared
  late.PrepareSound(a.data(), 12);  // replaced: prepared once, with its new size
  late.PrepareSound(nullptr, 0);
  late.PlaySound(c.data(), 30);  // no device yet: dropped

  auto device = std::make_unique<TRecordingWaveOutput>();
  TRecordingWaveOutput& rec = *device;
  late.Attach(std::move(device));
  ASSERT_TRUE(late.Attached());
  ASSERT_EQ(rec.Prepared().size(), 2u);
  EXPECT_EQ(rec.Prepared()[0].Image, c.data());
  EXPECT_EQ(rec.Prepared()[0].Size, 30u);
  EXPECT_EQ(rec.Prepared()[1].Image, a.data());
  EXPECT_EQ(rec.Prepared()[1].Size, 12u);
  EXPECT_TRUE(rec.Played().empty());
  EXPECT_TRUE(rec.Released().empty());

  // Once attached, everything goes straight to the device.
  rec.Clear();
  late.PrepareSound(b.data(), 20);
  late.PlaySound(a.data(), 12);
  late.ReleaseSound(a.data());
  ASSERT_EQ(rec.Prepared().size(), 1u);
  EXPECT_EQ(rec.Prepared()[0].Image, b.data());
  ASSERT_EQ(rec.Played().size(), 1u);
  EXPECT_EQ(rec.Played()[0].Image, a.data());
  ASSERT_EQ(rec.Released().size(), 1u);
  EXPECT_EQ(rec.Released()[0], a.data());
}

}  // namespace
}  // namespace zb
