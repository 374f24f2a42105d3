// The engine and the stored form proved under the Windows compiler and C
// runtime: zorumi-replay.exe under Wine prints what the native zorumi-replay
// prints, line for line, with the same exit code and messages, on every replay
// test script, the sample game and a long random game, and takes the same
// screenshot; zorumi-form.exe writes out the stored form the native tool
// writes, and its text and binary forms round-trip it byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/windows/Wine.h"

namespace zb::wine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The first line where the two traces differ, as text; empty when none does.
std::string FirstDifferentLine(const std::string& native, const std::string& windows) {
  std::istringstream a(native), b(windows);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return {};
    if (!more_a || !more_b || la != lb)
      return "line " + std::to_string(line) + "\n  native:  " + (more_a ? la : "(none)") +
             "\n  windows: " + (more_b ? lb : "(none)");
  }
}

// Both replay tools on the same arguments and input.
TRun ExpectSameRun(const std::vector<std::string>& args, const std::string& input = {}) {
  std::vector<std::string> native{NativeTool("zorumi-replay")};
  native.insert(native.end(), args.begin(), args.end());
  const TRun n = RunNative(native, input);
  const TRun w = TWine::Get().Run(WindowsProgram("zorumi-replay"), args, input);
  EXPECT_EQ(FirstDifferentLine(n.Out, w.Out), "");
  EXPECT_EQ(w.Out.size(), n.Out.size()) << "the same lines, byte for byte";
  EXPECT_EQ(w.Code, n.Code);
  EXPECT_EQ(w.Err, n.Err);
  return n;
}

// A replay test case as the native tests run it: args.txt, stdin, script.replay.
TEST(ReplayToolUnderWine, PrintsWhatTheNativeOnePrintsOnEveryTestScript) {
  int cases = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceFile("tests/game/replay"))) {
    if (!entry.is_directory()) continue;
    const fs::path dir = entry.path();
    SCOPED_TRACE(dir.filename().string());
    std::vector<std::string> args;
    std::istringstream lines(ReadAll(dir / "args.txt"));
    for (std::string a; std::getline(lines, a);)
      if (!a.empty()) args.push_back(a);
    const fs::path script = dir / "script.replay";
    if (fs::exists(dir / "stdin")) {
      args.push_back("-");
      ExpectSameRun(args, script.string());
    } else {
      args.push_back(fs::exists(script) ? script.string()
                                        : (dir / "no-such-script.replay").string());
      ExpectSameRun(args);
    }
    ++cases;
  }
  EXPECT_GE(cases, 10);
  SCOPED_TRACE("the sample game");
  ExpectSameRun({SourceFile("tools/replay/sample.replay")});
}

// mulberry32: the same numbers from the same seed on every machine.
class TRandom {
 public:
  explicit TRandom(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Below(std::uint32_t n) {
    state_ += 0x6D2B79F5u;
    std::uint32_t t = state_;
    t = (t ^ (t >> 15)) * (t | 1);
    t ^= t + (t ^ (t >> 7)) * (t | 61);
    return (t ^ (t >> 14)) % n;
  }

 private:
  std::uint32_t state_;
};

// Many games: keys held in spells, runs, idle gaps, restarts from the menu
// and the pictures, pointer moves and repaints.
std::string LongScript(std::uint32_t seed, int commands) {
  TRandom pick(seed);
  const char* keys[] = {"-", "L", "R", "LR"};
  std::ostringstream s;
  s << "# generated\n";
  for (int i = 0; i < commands; ++i) {
    const std::uint32_t roll = pick.Below(100);
    if (roll < 30) {
      s << "keys " << keys[pick.Below(4)] << "\n";
    } else if (roll < 75) {
      s << "run " << 1 + pick.Below(40) << "\n";
    } else if (roll < 80) {
      s << "idle " << pick.Below(30) << "\n";
    } else if (roll < 84) {
      s << "menu start\n";
    } else if (roll < 90) {
      const int x = 240 + static_cast<int>(pick.Below(20));
      s << "click " << x << " " << (pick.Below(2) == 0 ? 300 : 350) << "\n";
    } else if (roll < 97) {
      const std::uint32_t x = pick.Below(500);
      s << "move " << x << " " << pick.Below(500) << "\n";
    } else {
      s << "paint\n";
    }
  }
  return s.str();
}

TEST(ReplayToolUnderWine, PrintsWhatTheNativeOnePrintsOnALongRandomGame) {
  test::ScratchDir dir;
  const fs::path script = dir / "long.replay";
  WriteAll(script, LongScript(20240611, 40000));
  for (const char* width : {"506", "500"}) {
    SCOPED_TRACE(std::string("outer width ") + width);
    const TRun n = ExpectSameRun({"--outer-width", width, "-"}, script.string());
    EXPECT_GT(std::count(n.Out.begin(), n.Out.end(), '\n'), 200000) << "the script ran long";
    EXPECT_NE(n.Out.find(" go=1"), std::string::npos) << "games were lost on the way";
  }
}

TEST(ReplayToolUnderWine, TakesTheSameScreenshotPicturesAndButtonsIncluded) {
  test::ScratchDir dir;
  // A lost game with the pointer over Continue: every kind of picture shows,
  // the JPEG buttons included.
  const fs::path script = dir / "lost.replay";
  WriteAll(script, "keys L\nmenu start\nrun 2000\nmove 250 350\n");
  const std::string native = (dir / "native.ppm").string(),
                    windows = (dir / "windows.ppm").string();
  const TRun n = RunNative({NativeTool("zorumi-replay"), "--screenshot", native, script.string()});
  const TRun w =
      TWine::Get().Run(WindowsProgram("zorumi-replay"), {"--screenshot", windows, script.string()});
  ASSERT_EQ(n.Code, 0) << n.Err;
  ASSERT_EQ(w.Code, 0) << w.Err;
  EXPECT_NE(n.Out.find("img=1001"), std::string::npos) << "Start, and Continue highlighted";
  const std::string picture = ReadAll(native);
  EXPECT_GT(picture.size(), 500u * 500u * 3u);
  EXPECT_TRUE(ReadAll(windows) == picture) << "the screenshots differ";
}

TEST(FormToolUnderWine, WritesTheStoredFormAndRoundTripsItByteForByte) {
  test::ScratchDir dir;
  const std::string form = WindowsProgram("zorumi-form");
  auto in_dir = [&dir](const char* name) { return (dir / name).string(); };

  // The stored form the programs carry, written out by both tools.
  ASSERT_EQ(RunNative({NativeTool("zorumi-form"), "dump-embedded", in_dir("native.bin")}).Code, 0);
  const TRun dumped = TWine::Get().Run(form, {"dump-embedded", in_dir("stored.bin")});
  ASSERT_EQ(dumped.Code, 0) << dumped.Err;
  const std::string stored = ReadAll(in_dir("stored.bin"));
  EXPECT_GT(stored.size(), 1000u);
  EXPECT_TRUE(stored == ReadAll(in_dir("native.bin")));

  // To text, the same text as the native tool's; back to binary, the same bytes.
  const TRun text = TWine::Get().Run(form, {"to-text", in_dir("stored.bin")});
  ASSERT_EQ(text.Code, 0) << text.Err;
  EXPECT_EQ(text.Out, RunNative({NativeTool("zorumi-form"), "to-text", in_dir("native.bin")}).Out);
  WriteAll(in_dir("stored.txt"), text.Out);
  const TRun binary =
      TWine::Get().Run(form, {"to-binary", in_dir("stored.txt"), in_dir("again.bin")});
  ASSERT_EQ(binary.Code, 0) << binary.Err;
  EXPECT_TRUE(ReadAll(in_dir("again.bin")) == stored);

  // Packed from the manifest and the asset files under Windows: the same stream.
  const TRun packed =
      TWine::Get().Run(form, {"pack", SourceFile("assets/form.txt"), in_dir("packed.bin")});
  ASSERT_EQ(packed.Code, 0) << packed.Err;
  EXPECT_TRUE(ReadAll(in_dir("packed.bin")) == stored);
}

}  // namespace
}  // namespace zb::wine
