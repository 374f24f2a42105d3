// The program's command line: the options, their usage line and help.
#pragma once

#include <optional>
#include <string>

namespace zb {

struct TCommandLine {
  enum class TAction { Run, Help, Version, Usage } Action = TAction::Run;
  std::optional<int> Scale;           // --scale N
  std::optional<std::string> Record;  // --record FILE
  std::optional<std::string> Play;    // --play FILE
};

// Each option once, with its value after it or after '='; --help and
// --version alone. Anything else asks for the usage.
TCommandLine ParseCommandLine(int argc, char** argv);

extern const char* const kUsageLine;
// What --help prints after the usage line; `default_scale` says, in the
// option's column, where the default scale comes from on this system.
std::string HelpText(const char* default_scale);
// Where the desktop program on X11 takes its default scale from.
extern const char* const kX11DefaultScale;

}  // namespace zb
