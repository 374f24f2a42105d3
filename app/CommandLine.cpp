// Reading the options.
#include "app/CommandLine.h"

#include <cstring>
#include <string_view>

#include "platform/services/DesktopScale.h"

namespace zb {

// Turns the argument list into a TCommandLine and holds the texts for usage and help.
// ParseCommandLine first looks for a lone --version or --help, then reads options as name and
// value pairs, and answers with the Usage action at the first argument that does not fit. It
// prints nothing and opens no file; acting on the result is left to the caller.
const char* const kUsageLine =
    "usage: zorumi-block [--scale N] [--record FILE] [--play FILE] [--help | --version]";

const char* const kX11DefaultScale = R"(the desktop's scale from GDK_SCALE or the
                  Xft.dpi resource)";

// `default_scale` lands inside a sentence, before a comma, so it must be a non-null phrase without
// closing punctuation. A second line in it brings its own indent, as in kX11DefaultScale.
std::string HelpText(const char* default_scale) {
  return std::string(R"(
  --scale N       show the game N times enlarged, each pixel an N by N square
                  (1 to 4; default: )") +
         default_scale + R"(, reduced until the window fits the screen)
  --record FILE   write the game as it is played to FILE, a script that
                  zorumi-replay plays again exactly (and --play shows)
  --play FILE     play the recorded game in FILE back at its pace; at its end
                  an arrow key, F9 or a mouse button goes on live from there
                  (with --record, the new recording holds both)
  --help          print this help and exit
  --version       print the version and exit

Keys: Left and Right move the bar; F9 starts a game; F11 fills the screen
and back; Alt+G opens the game menu.
Gamepad: the d-pad or the left stick, left and right, moves the bar; Start
starts a game (as F9); on the title and game-over screens up and down point
at the Start or Continue button and A presses it.
)";
}

TCommandLine ParseCommandLine(int argc, char** argv) {
  using TAction = TCommandLine::TAction;
  auto only = [](TAction action) {
    TCommandLine line;
    line.Action = action;
    return line;
  };
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return only(TAction::Version);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return only(TAction::Help);
  // A separate result, so a refused command line carries none of the options read before the
  // error.
  const TCommandLine usage = only(TAction::Usage);
  TCommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    // Without '=' `equals` is npos and this takes the whole argument. The first '=' splits:
    // "--play=a=b" gives the name "--play" and the value "a=b".
    const std::string_view name = arg.substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Steps over the value so that the loop does not read it as an option: for "--scale 2" `i`
      // goes from 1 to 2 here, then to 3.
      value = argv[++i];
    }
    if (!value) return usage;
    // A repeated option fails its "not yet set" test and falls through to the usage, as an unknown
    // name does.
    if (name == "--scale" && !line.Scale) {
      line.Scale = ParseScale(*value);
      if (!line.Scale) return usage;
    } else if (name == "--record" && !line.Record && !value->empty()) {
      line.Record = std::string(*value);
    } else if (name == "--play" && !line.Play && !value->empty()) {
      line.Play = std::string(*value);
    } else {
      return usage;
    }
  }
  return line;
}

}  // namespace zb
