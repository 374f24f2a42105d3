// The wave reader against files written by sox (with extra chunks put in the
// way), against malformed files built here, and the decoding to 16-bit stereo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/WaveFormat.h"
#include "tests/media/WaveTestUtil.h"

namespace zb {
namespace {

using test::Bytes;
using test::Chunk;
using test::FmtChunk;
using test::Riff;

struct SoxFormat {
  int channels;
  int bits;
  int rate;
};

// Known sample bytes: every 8-bit value, or 16-bit values spread over the range.
Bytes KnownSamples(const SoxFormat& f, std::size_t frames) {
  // The 16-bit values come from a generator with a fixed start value, so each run and each call
  // with the same arguments gives the same bytes. The samples double as the expected result, so
  // they must not vary.
  Bytes b;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(f.channels); ++i) {
    x = x * 1103515245u + 12345u;
    // One byte per sample, counting up and wrapping after 255. 1001 mono frames therefore pass
    // through the whole 8-bit range almost four times.
    if (f.bits == 8)
      b.push_back(static_cast<std::uint8_t>(i));
    else
      test::Put16(b, x >> 16);
  }
  return b;
}

// Puts `chunk` into a sox file just before its data chunk, or after it.
Bytes WithChunk(Bytes file, const Bytes& chunk, bool after_data) {
  // The end of the file is the place for a chunk after the data; the search below replaces it
  // otherwise.
  std::size_t at = file.size();
  if (!after_data) {
    const std::string text(file.begin(), file.end());
    // The search starts at 12, past "RIFF", the size and "WAVE". It takes the first "data" it
    // meets, so the file must have that chunk and no earlier chunk may contain those four letters.
    at = text.find("data", 12);
  }
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
  // The RIFF size counts everything after its own first 8 bytes. Left at the old value, it would
  // end the file too early: an appended chunk would lie outside it, and an inserted one would push
  // the tail of the samples outside.
  test::Set32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
  return file;
}

TEST(WaveFormat, ReadsSoxFilesWithAndWithoutExtraChunks) {
  if (!test::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  test::ScratchDir dir;
  // Both channel counts meet both sample sizes, each pair at a rate of its own, so a mixed-up
  // field shows.
  const SoxFormat formats[] = {{1, 16, 22050}, {2, 16, 44100}, {1, 8, 8000}, {2, 8, 11025}};
  Bytes fact_body;
  // The body of a fact chunk is the number of frames, here the 1001 that KnownSamples is asked for
  // below.
  test::Put32(fact_body, 1001);
  Bytes list_body{'I', 'N', 'F', 'O'};
  const Bytes software = Chunk("ISFT", {'z', 'b', 0});  // odd size: padded
  list_body.insert(list_body.end(), software.begin(), software.end());
  // Five body bytes take six in the file, while the size field still says 5. A reader that steps
  // by the size alone lands on the pad byte and misses the data chunk behind it.
  const Bytes odd = Chunk("junk", {1, 2, 3, 4, 5});
  Bytes list_and_odd = Chunk("LIST", list_body);
  list_and_odd.insert(list_and_odd.end(), odd.begin(), odd.end());

  for (const SoxFormat& f : formats) {
    const std::string encoding = f.bits == 8 ? "unsigned-integer" : "signed-integer";
    // Raw files have no header, so sox must be told the whole layout. The same arguments describe
    // the input of the first command and the output of the second, which makes the two raw files
    // comparable byte for byte.
    const std::string raw_args = "-t raw -r " + std::to_string(f.rate) + " -e " + encoding +
                                 " -b " + std::to_string(f.bits) + " -c " +
                                 std::to_string(f.channels) + " -L ";
    // An odd number of frames gives the 8-bit mono file an odd data size, 1001 bytes.
    const Bytes samples = KnownSamples(f, 1001);
    test::WriteFileBytes(dir / "in.raw", samples);
    ASSERT_TRUE(test::Run("sox " + raw_args + dir.Quoted("in.raw") + " " + dir.Quoted("sox.wav")));
    const Bytes sox_file = test::ReadFileBytes(dir / "sox.wav");

    const struct {
      const char* name;
      Bytes file;
    } variants[] = {
        {"as sox wrote it", sox_file},
        {"with a fact chunk", WithChunk(sox_file, Chunk("fact", fact_body), false)},
        {"with LIST and an odd-sized chunk before data", WithChunk(sox_file, list_and_odd, false)},
        {"with LIST after data", WithChunk(sox_file, Chunk("LIST", list_body), true)},
    };
    for (const auto& v : variants) {
      SCOPED_TRACE(std::to_string(f.channels) + " channels, " + std::to_string(f.bits) + " bits, " +
                   v.name);
      // sox itself still reads the file we changed, to the same samples.
      test::WriteFileBytes(dir / "v.wav", v.file);
      // These two checks come before ParseWave and end the test when they fail, so a badly edited
      // file is not mistaken for an error of the reader.
      ASSERT_TRUE(test::Run("sox " + dir.Quoted("v.wav") + " " + raw_args + dir.Quoted("out.raw")));
      ASSERT_EQ(test::ReadFileBytes(dir / "out.raw"), samples);

      const TWaveSound sound = ParseWave(v.file);
      EXPECT_EQ(sound.Format.Channels, f.channels);
      EXPECT_EQ(sound.Format.BitsPerSample, f.bits);
      EXPECT_EQ(sound.Format.SampleRate, f.rate);
      EXPECT_EQ(sound.Frames(), 1001u);
      // The size is compared along with the contents, so bytes of a neighbouring chunk taken for
      // samples would show here.
      EXPECT_EQ(Bytes(sound.Samples.begin(), sound.Samples.end()), samples);
    }
  }
}

TEST(WaveFormat, RefusesMalformedFiles) {
  const Bytes data = Chunk("data", {1, 2, 3, 4});
  // All defaults: PCM, mono, 22050 Hz, 16 bits. The chunk is 24 bytes long, 8 of header and 16 of
  // body, so the RIFF size of 28 in the last case covers "WAVE" and this chunk and nothing more.
  const Bytes fmt = FmtChunk({});
  // Two bytes less than the 16 that a PCM format takes.
  Bytes short_fmt_body(14, 0);
  const struct {
    const char* name;
    Bytes file;
    // Part of the expected error text. It ties each refusal to its own cause, so a file turned
    // down for some other reason fails the test.
    const char* message;
  } cases[] = {
      {"empty", {}, "no RIFF header"},
      {"shorter than the RIFF header",
       {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'},
       "no RIFF header"},
      {"big-endian RIFX", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no RIFF header"},
      {"not a WAVE form", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not WAVE"},
      {"no chunks", Riff({}), "no fmt chunk"},
      {"data before fmt", Riff({data, fmt}), "before the fmt chunk"},
      {"fmt too short", Riff({Chunk("fmt ", short_fmt_body), data}), "too short"},
      {"fmt past the end", Riff({Chunk("fmt ", Bytes(16, 0), 40)}), "runs past the end"},
      {"fmt size near 4 GB", Riff({Chunk("fmt ", Bytes(16, 0), 0xFFFFFFF0), data}),
       "runs past the end"},
      {"IEEE float", Riff({FmtChunk({3, 1, 22050, 32}), data}), "format 3"},
      {"extensible", Riff({FmtChunk({0xFFFE, 2, 22050, 16}), data}), "format 65534"},
      {"ADPCM", Riff({FmtChunk({2, 1, 22050, 4, 256}), data}), "format 2"},
      {"no channels", Riff({FmtChunk({1, 0, 22050, 16, 2}), data}), "0 channels"},
      {"three channels", Riff({FmtChunk({1, 3, 22050, 16}), data}), "3 channels"},
      {"24 bits", Riff({FmtChunk({1, 1, 22050, 24}), data}), "24 bits"},
      {"12 bits", Riff({FmtChunk({1, 1, 22050, 12, 2}), data}), "12 bits"},
      {"rate 0", Riff({FmtChunk({1, 1, 0, 16}), data}), "sample rate 0"},
      {"rate 999", Riff({FmtChunk({1, 1, 999, 16}), data}), "sample rate 999"},
      {"rate 4 GB", Riff({FmtChunk({1, 1, 0xFFFFFFFF, 16}), data}), "sample rate 4294967295"},
      {"block align off", Riff({FmtChunk({1, 2, 22050, 16, 2}), data}), "block align 2"},
      {"no data chunk", Riff({fmt, Chunk("LIST", {'I', 'N', 'F', 'O'})}), "no data chunk"},
      // A chunk claiming nearly 4 GB hides everything after it.
      {"huge unknown chunk", Riff({fmt, Chunk("junk", {0, 0}, 0xFFFFFFFF), data}), "no data chunk"},
      // The RIFF size ends the file before its data chunk.
      {"data past the RIFF size", Riff({fmt, data}, 4 + static_cast<std::int64_t>(fmt.size())),
       "no data chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Returning normally is the failure here. An exception of another type is not caught below
      // and fails the test as well.
      ParseWave(c.file);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidWave& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(WaveFormat, TakesOnlyTheSampleBytesThatAreThere) {
  const Bytes stereo16 = FmtChunk({1, 2, 22050, 16});
  // Chunk pads this to 8 bytes, which would make two whole frames. The reader has to go by the
  // size field: 7 / 4 gives one frame, 4 bytes.
  Bytes seven{1, 2, 3, 4, 5, 6, 7};
  const struct {
    const char* name;
    Bytes file;
    // What is left after limiting the claimed size to the bytes present and rounding down to whole
    // frames. An empty data chunk is valid and gives 0, unlike a missing one, which is refused.
    std::size_t bytes;
  } cases[] = {
      // 7 bytes of 4-byte frames: the partial frame is dropped.
      {"partial last frame", Riff({stereo16, Chunk("data", seven)}), 4},
      // The data chunk claims 400 bytes; 8 are there.
      {"data claims more than there is", Riff({stereo16, Chunk("data", Bytes(8, 9), 400)}), 8},
      // The RIFF size claims more than the file holds.
      {"RIFF size beyond the file", Riff({stereo16, Chunk("data", Bytes(8, 9))}, 1000), 8},
      {"no samples", Riff({stereo16, Chunk("data", {})}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TWaveSound sound = ParseWave(c.file);
    EXPECT_EQ(sound.Samples.size(), c.bytes);
    // The span lies inside the image, right after the data chunk's header.
    const std::string text(c.file.begin(), c.file.end());
    // Adding 8 steps over the id and the size. The pointer is checked for the empty sound too,
    // where it equals the end of the file. Samples is a view, so the image must outlive the parsed
    // sound.
    EXPECT_EQ(sound.Samples.data(), c.file.data() + text.find("data") + 8);
  }
}

TEST(WaveFormat, DecodesToSixteenBitStereoAtTheDeviceRate) {
  const struct {
    const char* name;
    int channels;
    int bits;
    int rate;
    Bytes samples;
    int device_rate;
    // Left and right alternate, two values per output frame. For 8-bit input a value is (v - 128)
    // * 256, so 200 becomes 72 * 256 = 18432 and 255 becomes 32512, not 32767.
    std::vector<std::int16_t> stereo;
  } cases[] = {
      {"8-bit mono: centred at 128, to both channels",
       1,
       8,
       22050,
       {0, 128, 255},
       22050,
       {-32768, -32768, 0, 0, 32512, 32512}},
      {"8-bit stereo", 2, 8, 22050, {1, 200}, 22050, {-32512, 18432}},
      {"16-bit mono",
       1,
       16,
       22050,
       test::Pcm16({-32768, 7, 32767}),
       22050,
       {-32768, -32768, 7, 7, 32767, 32767}},
      {"16-bit stereo",
       2,
       16,
       44100,
       test::Pcm16({-2, 3, 1000, -1000}),
       44100,
       {-2, 3, 1000, -1000}},
      // Twice the rate: every other frame lies halfway; the last one holds.
      {"doubled",
       2,
       16,
       11025,
       test::Pcm16({0, -100, 100, 300}),
       22050,
       {0, -100, 50, 100, 100, 300, 100, 300}},
      {"halved", 1, 16, 44100, test::Pcm16({0, 10, 20, 30, 40}), 22050, {0, 0, 20, 20, 40, 40}},
      // 8000 to 22050: frame j lies at j * 8000 / 22050.
      {"8000 to 22050",
       1,
       16,
       8000,
       test::Pcm16({0, 2205}),
       22050,
       {0, 0, 800, 800, 1600, 1600, 2205, 2205, 2205, 2205, 2205, 2205}},
      {"no samples", 1, 16, 11025, {}, 22050, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The block align is left to FmtChunk, which derives it from channels and bits, so each case
    // here is a consistent file.
    const Bytes file = Riff({FmtChunk({1, c.channels, static_cast<std::uint32_t>(c.rate), c.bits}),
                             Chunk("data", c.samples)});
    // The file is a named variable because the parsed sound points into it during decoding. In the
    // 8000 to 22050 case frame 1 lies at 0.3628, giving 2205 * 8000 / 22050 = 800. Frame 3 lies at
    // 1.09, past the last input frame, so 2205 is held. Frames go on while their position is below
    // the input length of 2, which makes six.
    EXPECT_EQ(DecodeToStereo16(ParseWave(file), c.device_rate), c.stereo);
  }
}

}  // namespace
}  // namespace zb
