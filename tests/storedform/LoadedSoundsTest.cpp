// The sounds as the stored form loads them: format, channels, length and the
// chunks of each wave image, and the players connected to the wave output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/WaveFormat.h"
#include "tests/storedform/LoadedProgram.h"

namespace zb {
namespace {

// Loads the program's form afresh in each test and compares the three players' wave images with
// expected values. The images are read in two independent ways: ChunkIds walks the RIFF chunks by
// hand, using U32 for the little-endian sizes, and ParseWave supplies format, samples and frame
// count. The last test plays each player and looks at what the recording output received.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The chunk ids after "RIFF" size "WAVE", in order; "?" for a chunk that runs
// past the image.
std::vector<std::string> ChunkIds(std::span<const std::uint8_t> image) {
  std::vector<std::string> ids;
  std::size_t at = 12;
  while (at + 8 <= image.size()) {
    ids.emplace_back(reinterpret_cast<const char*>(image.data() + at), 4);
    const std::size_t size = U32(image.data() + at + 4);
    // The loop condition has already shown that at + 8 fits in the image, so this subtraction
    // cannot wrap below zero.
    if (size > image.size() - at - 8) {
      ids.push_back("?");
      break;
    }
    // RIFF chunks are padded to an even length and the size field leaves the pad byte out: a
    // 5-byte chunk advances 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return ids;
}

TEST(LoadedSounds, EachPlayerHoldsItsSoundIn16BitPcmAt22050Hz) {
  TLoadedProgram p;
  struct TCase {
    TWavePlayer* Player;
    int Channels;
    std::size_t Frames;
    std::vector<std::string> Chunks;
  };
  const TCase cases[] = {
      {p.Form->WavePlayer1, 1, 3160, {"fmt ", "fact", "data"}},
      {p.Form->WavePlayer2, 1, 2972, {"fmt ", "data"}},
      {p.Form->WavePlayer3, 2, 35500, {"fmt ", "data"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Player->Name());
    const std::span<const std::uint8_t> image(c.Player->Wave()->Memory(),
                                              static_cast<std::size_t>(c.Player->Wave()->Size()));
    ASSERT_GE(image.size(), 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 8, 4), "WAVE");
    EXPECT_EQ(ChunkIds(image), c.Chunks);
    const TWaveSound sound = ParseWave(image);
    EXPECT_EQ(sound.Format.Channels, c.Channels);
    EXPECT_EQ(sound.Format.BitsPerSample, 16);
    EXPECT_EQ(sound.Format.SampleRate, 22050);
    EXPECT_EQ(sound.Frames(), c.Frames);
  }
}

TEST(LoadedSounds, TheStageClearChannelsDiffer) {
  TLoadedProgram p;
  const TWaveData& wave = *p.Form->WavePlayer3->Wave();
  const TWaveSound sound = ParseWave({wave.Memory(), static_cast<std::size_t>(wave.Size())});
  ASSERT_EQ(sound.Format.Channels, 2);
  std::size_t differing = 0;
  // Four bytes are one stereo 16-bit frame, one channel in each half of the word, hence the
  // channel assertion above. With 35500 frames, more than 3550 must differ.
  for (std::size_t i = 0; i + 4 <= sound.Samples.size(); i += 4)
    differing += U32(sound.Samples.data() + i) >> 16 != (U32(sound.Samples.data() + i) & 0xFFFF);
  EXPECT_GT(differing, sound.Frames() / 10);
}

TEST(LoadedSounds, PlayersAreConnectedToTheApplicationsOutput) {
  TLoadedProgram p;
  for (TWavePlayer* player : {p.Form->WavePlayer1, p.Form->WavePlayer2, p.Form->WavePlayer3}) {
    // Without this, entry 0 would still be the previous player's sound.
    p.Sounds.Clear();
    player->Play();
    ASSERT_EQ(p.Sounds.Played().size(), 1u) << player->Name();
    EXPECT_EQ(p.Sounds.Played()[0].Image, player->Wave()->Memory());
    EXPECT_EQ(p.Sounds.Played()[0].Size, static_cast<std::size_t>(player->Wave()->Size()));
  }
}

}  // namespace
}  // namespace zb
