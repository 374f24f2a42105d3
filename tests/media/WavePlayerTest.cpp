// Wave data and the wave player over a recording output: reading and storing
// the image, assignment and its refusals, Play, and releasing a sound before its
// image goes away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/WavePlayer.h"
#include "platform/graphics/Bitmap.h"
#include "tests/media/WaveTestUtil.h"

namespace zb {
namespace {

using test::Bytes;

// Records every call; a released image's first bytes are read at the moment of
// release, so reading an image already freed shows up under AddressSanitizer.
struct RecordingOutput final : IWaveOutput {
  struct Call {
    std::string what;  // "play" or "release"
    const std::uint8_t* image;
    std::size_t size;
    Bytes head;  // up to 4 bytes of the image at the time of the call
  };
  std::vector<Call> calls;

  static Bytes Head(const std::uint8_t* p, std::size_t n) {
    return p == nullptr ? Bytes{} : Bytes(p, p + std::min<std::size_t>(n, 4));
  }
  void PlaySound(const std::uint8_t* image, std::size_t size) override {
    calls.push_back({"play", image, size, Head(image, size)});
  }
  void ReleaseSound(const std::uint8_t* image) override {
    calls.push_back({"release", image, 0, Head(image, 4)});
  }
};

struct Counter {
  int calls = 0;
  TNotifyEvent Event() {
    return TNotifyEvent([this](TObject*) { ++calls; });
  }
};

Bytes SomeWave(std::int16_t first) {
  return test::Wave16({first, 2, 3}, 1, 22050);
}

void Load(TWaveData& wave, const Bytes& bytes) {
  TMemoryStream stream(bytes);
  wave.ReadData(stream);
}

Bytes ImageOf(const TWaveData& wave) {
  return wave.Memory() ? Bytes(wave.Memory(), wave.Memory() + wave.Size()) : Bytes{};
}

// Collects what DefineProperties declares.
struct RecordingFiler final : TFiler {
  struct Binary {
    std::string name;
    std::function<void(TStream&)> read, write;
    bool has_data;
  };
  std::vector<Binary> binaries;
  int values = 0;
  void DefineProperty(const std::string&, std::function<void(const TStreamValue&)>,
                      std::function<TStreamValue()>, bool) override {
    ++values;
  }
  void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> read,
                            std::function<void(TStream&)> write, bool has_data) override {
    binaries.push_back({name, std::move(read), std::move(write), has_data});
  }
};

TEST(WaveData, ReadDataTakesTheWholeStreamWhateverItsPosition) {
  const Bytes file = SomeWave(1);
  for (std::int64_t position : {std::int64_t{0}, std::int64_t{5}, std::int64_t(file.size())}) {
    SCOPED_TRACE(position);
    TWaveData wave;
    Load(wave, SomeWave(9));  // earlier content is replaced, not added to
    Counter changes;
    wave.OnChange = changes.Event();
    TMemoryStream stream(file);
    stream.SetPosition(position);
    wave.ReadData(stream);
    EXPECT_EQ(ImageOf(wave), file);
    EXPECT_EQ(changes.calls, 1);
  }
}

TEST(WaveData, StoresDataExactlyWhenTheImageIsNotEmpty) {
  TWaveData wave;
  RecordingFiler empty;
  wave.DefineProperties(empty);
  ASSERT_EQ(empty.binaries.size(), 1u);
  EXPECT_EQ(empty.binaries[0].name, "Data");
  EXPECT_FALSE(empty.binaries[0].has_data);
  EXPECT_EQ(empty.values, 0);

  const Bytes file = SomeWave(4);
  Load(wave, file);
  RecordingFiler full;
  wave.DefineProperties(full);
  ASSERT_EQ(full.binaries.size(), 1u);
  EXPECT_TRUE(full.binaries[0].has_data);
  // The writer appends the whole image wherever the stream stands; the reader
  // takes it back.
  TMemoryStream out(Bytes{0xEE});
  out.SetPosition(0);
  full.binaries[0].write(out);
  Bytes expected{0xEE};
  expected.insert(expected.end(), file.begin(), file.end());
  EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), expected);

  TWaveData copy;
  RecordingFiler reader;
  copy.DefineProperties(reader);
  TMemoryStream stored(file);
  reader.binaries[0].read(stored);
  EXPECT_EQ(ImageOf(copy), file);
}

TEST(WaveData, AssignCopiesAnotherWaveDataAndRefusesAnythingElse) {
  const Bytes file = SomeWave(7);
  TWaveData source;
  Load(source, file);  // its stream is left at its end
  TWaveData dest;
  Load(dest, SomeWave(8));
  Counter changes;
  dest.OnChange = changes.Event();
  dest.Assign(&source);
  EXPECT_EQ(ImageOf(dest), file);
  EXPECT_EQ(ImageOf(source), file);
  EXPECT_EQ(changes.calls, 1);

  dest.Assign(&dest);  // keeps its image
  EXPECT_EQ(ImageOf(dest), file);

  TBitmap bitmap;
  const struct {
    const TPersistent* source;
    const char* message;
  } refused[] = {
      {nullptr, "Cannot assign a nil to a TWaveData"},
      {&bitmap, "Cannot assign a TBitmap to a TWaveData"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.message);
    changes.calls = 0;
    try {
      dest.Assign(r.source);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
    EXPECT_EQ(ImageOf(dest), file);
    EXPECT_EQ(changes.calls, 0);
  }
}

TEST(WavePlayer, PlayPassesTheImageOrNullWhenEmpty) {
  RecordingOutput out;
  TWavePlayer player(nullptr);
  player.SetOutput(&out);
  player.Play();
  const Bytes file = SomeWave(3);
  Load(*player.Wave(), file);
  player.Play();
  ASSERT_EQ(out.calls.size(), 2u);
  EXPECT_EQ(out.calls[0].what, "play");
  EXPECT_EQ(out.calls[0].image, nullptr);
  EXPECT_EQ(out.calls[0].size, 0u);
  EXPECT_EQ(out.calls[1].what, "play");
  EXPECT_EQ(out.calls[1].image, player.Wave()->Memory());
  EXPECT_EQ(out.calls[1].size, file.size());
}

TEST(WavePlayer, ReleasesTheSoundBeforeItsImageIsReplacedOrFreed) {
  RecordingOutput out;
  const Bytes first = SomeWave(1), second = SomeWave(2);
  const Bytes riff{'R', 'I', 'F', 'F'};
  auto* player = new TWavePlayer(nullptr);
  player->SetOutput(&out);
  Load(*player->Wave(), first);
  player->Play();
  const std::uint8_t* old_image = player->Wave()->Memory();
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].what, "play");

  TWaveData replacement;
  Load(replacement, second);
  player->SetWave(&replacement);  // through Assign
  ASSERT_EQ(out.calls.size(), 2u);
  EXPECT_EQ(out.calls[1].what, "release");
  EXPECT_EQ(out.calls[1].image, old_image);
  EXPECT_EQ(out.calls[1].head, riff) << "released while the old image was still there";
  EXPECT_EQ(ImageOf(*player->Wave()), second);

  // Loading from a stored form replaces the image too.
  const std::uint8_t* second_image = player->Wave()->Memory();
  Load(*player->Wave(), first);
  ASSERT_EQ(out.calls.size(), 3u);
  EXPECT_EQ(out.calls[2].what, "release");
  EXPECT_EQ(out.calls[2].image, second_image);

  // Handing the player to another output releases the image from the first.
  RecordingOutput next;
  const std::uint8_t* image = player->Wave()->Memory();
  player->SetOutput(&next);
  ASSERT_EQ(out.calls.size(), 4u);
  EXPECT_EQ(out.calls[3].what, "release");
  EXPECT_EQ(out.calls[3].image, image);

  delete player;
  ASSERT_EQ(next.calls.size(), 1u);
  EXPECT_EQ(next.calls[0].what, "release");
  EXPECT_EQ(next.calls[0].image, image);
  EXPECT_EQ(next.calls[0].head, riff);
}

}  // namespace
}  // namespace zb
