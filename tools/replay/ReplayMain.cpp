// zorumi-replay [--outer-width W] [--screenshot FILE.png|FILE.ppm] SCRIPT|-
// Creates the main window from the stored form the program carries, on the
// headless platform, runs the script line by line and prints one trace line
// after every step. Exit codes: 0 done, 1 bad usage or a file that cannot be
// read or written, 2 a malformed script line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <string>

#include "tools/replay/ImageFiles.h"
#include "tools/replay/ReplayScript.h"
#include "tools/replay/ReplayTrace.h"

namespace zb {
namespace {

constexpr std::int64_t kMaxOuterWidth = 100000;

int Usage(const std::string& problem) {
  std::cerr << "zorumi-replay: " << problem << "\n"
            << "usage: zorumi-replay [--outer-width W] [--screenshot FILE.png|FILE.ppm] SCRIPT|-\n";
  return 1;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string t(suffix);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

class TReplay {
 public:
  explicit TReplay(int outer_width) : harness_(1000, outer_width) { Trace("init"); }

  void Run(const TReplayCommand& cmd) {
    TForm1& game = harness_.Game();
    switch (cmd.Verb) {
      case TReplayVerb::Keys:
        harness_.Keys.SetArrows(cmd.Left, cmd.Right);
        Trace("keys");
        break;
      case TReplayVerb::Idle:
        harness_.Idle(static_cast<std::uint32_t>(cmd.A));
        Trace("idle");
        break;
      case TReplayVerb::Run:
        for (std::int64_t i = 0; i < cmd.A; ++i) {
          harness_.Idle(12);
          Trace("idle");
        }
        break;
      case TReplayVerb::Menu:
        game.GameStart1->Click();  // nothing while the item is disabled
        Trace("menu");
        break;
      case TReplayVerb::Click:
        game.MouseDown(mbLeft, ssLeft, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
        Trace("click");
        break;
      case TReplayVerb::Move:
        game.MouseMove(0, static_cast<int>(cmd.A), static_cast<int>(cmd.B));
        Trace("move");
        break;
      case TReplayVerb::Paint:
        harness_.RepaintAll();
        Trace("paint");
        break;
    }
  }

  const TForm1& Game() const { return *harness_.Form; }

 private:
  void Trace(const char* cmd) {
    std::string line = TraceLine(cmd, harness_);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    harness_.Sounds.Clear();
  }

  TGameHarness harness_;
};

int Main(int argc, char** argv) {
  int outer_width = 506;
  std::optional<std::string> screenshot;
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--outer-width" || arg == "--screenshot") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--outer-width") {
        const auto w = ParseNumber(value, 0, kMaxOuterWidth);
        if (!w) return Usage("the outer width must be a whole number from 0 to 100000");
        outer_width = static_cast<int>(*w);
      } else {
        if (!EndsWith(value, ".png") && !EndsWith(value, ".ppm"))
          return Usage("the screenshot's name must end in .png or .ppm");
        screenshot = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (script) {
      return Usage("only one script may be given");
    } else {
      script = arg;
    }
  }
  if (!script) return Usage("no script given");

  std::ifstream file;
  std::istream* in = &std::cin;
  if (*script != "-") {
    std::error_code ec;
    if (!std::filesystem::is_directory(*script, ec)) file.open(*script);
    if (!file.is_open()) {
      std::cerr << "zorumi-replay: cannot read " << *script << "\n";
      return 1;
    }
    in = &file;
  }

  TReplay replay(outer_width);
  std::string line;
  long long number = 0;
  while (std::getline(*in, line)) {
    ++number;
    std::optional<TReplayCommand> cmd;
    try {
      cmd = ParseReplayLine(line);
    } catch (const EScriptError& e) {
      std::fflush(stdout);
      std::cerr << "zorumi-replay: line " << number << ": " << e.what() << "\n";
      return 2;
    }
    if (cmd) replay.Run(*cmd);
  }
  if (in->bad()) {
    std::fflush(stdout);
    std::cerr << "zorumi-replay: cannot read " << *script << "\n";
    return 1;
  }
  std::fflush(stdout);
  if (screenshot && !WriteImageFile(*screenshot, ComposeWindow(replay.Game()))) {
    std::cerr << "zorumi-replay: cannot write " << *screenshot << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace zb

int main(int argc, char** argv) {
  return zb::Main(argc, argv);
}
