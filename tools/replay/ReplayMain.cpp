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

#include "replay/ReplayRun.h"
#include "replay/WindowPicture.h"

namespace zb {
namespace {

int Usage(const std::string& problem) {
  std::cerr << "zorumi-replay: " << problem << "\n"
            << "usage: zorumi-replay [--outer-width W] [--screenshot FILE.png|FILE.ppm] SCRIPT|-\n";
  return 1;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string t(suffix);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

void PrintTraceLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

int Main(int argc, char** argv) {
  std::optional<int> outer_width;
  std::optional<std::string> screenshot;
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--outer-width" || arg == "--screenshot") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--outer-width") {
        const auto w = ParseNumber(value, 0, MaxOuterWidth);
        if (!w)
          return Usage("the outer width must be a whole number from 0 to " +
                       std::to_string(MaxOuterWidth));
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
    if (!std::filesystem::is_directory(*script, ec)) file.open(*script, std::ios::binary);
    if (!file.is_open()) {
      std::cerr << "zorumi-replay: cannot read " << *script << "\n";
      return 1;
    }
    in = &file;
  }

  TReplayRun run(outer_width, PrintTraceLine);
  const std::optional<TReplayFailure> failure = RunReplayScript(*in, run);
  std::fflush(stdout);
  if (failure) {
    std::cerr << "zorumi-replay: line " << failure->LineNumber << ": " << failure->Message << "\n";
    return 2;
  }
  if (screenshot && !WriteImageFile(*screenshot, ComposeWindow(run.Finish()))) {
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
