// Reading the recording to play and opening the one to write, with their errors.
#include "app/RecordingFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zb {

// Reads the recording to play in full before it opens the one to write, so a failed --play returns
// early and leaves the --record file untouched. Each failure prints its message and sets ExitCode,
// which otherwise stays 0.
TRecordingFiles OpenRecordingFiles(const char* program, const TCommandLine& options) {
  TRecordingFiles files;
  if (options.Play) {
    std::ifstream in(*options.Play, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens as a stream, hence the second test; with `ec` it does not
    // throw.
    if (!in.is_open() || std::filesystem::is_directory(*options.Play, ec)) {
      std::fprintf(stderr, "%s: cannot read %s\n", program, options.Play->c_str());
      files.ExitCode = 1;
      return files;
    }
    TReplayScript script;
    if (const auto failure = ReadReplayScript(in, script)) {
      std::fprintf(stderr, "%s: %s: line %lld: %s\n", program, options.Play->c_str(),
                   static_cast<long long>(failure->LineNumber), failure->Message.c_str());
      files.ExitCode = 2;
      return files;
    }
    files.Play = std::move(script);
  }
  if (options.Record) {
    // Mode "w" empties an existing file.
    files.Record.reset(std::fopen(options.Record->c_str(), "w"));
    if (!files.Record) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program, options.Record->c_str(),
                   std::strerror(errno));
      files.ExitCode = 1;
    }
  }
  return files;
}

}  // namespace zb
