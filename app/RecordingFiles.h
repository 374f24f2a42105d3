// The files of --play and --record, read and opened before any window: a
// recording that cannot be read or played, or a file that cannot be written,
// ends the program at once with its message.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "replay/ReplayScript.h"

namespace zb {

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

struct TRecordingFiles {
  std::optional<TReplayScript> Play;    // the recording to play back
  TFile Record{nullptr, &std::fclose};  // where to write the game as it is played
  int ExitCode = 0;                     // not 0: the program ends with it
};

// Reads --play's recording and opens --record's file. On failure prints
// "PROGRAM: cannot read FILE" (exit 1), "PROGRAM: FILE: line N: message" for a
// malformed recording (exit 2) or "PROGRAM: cannot write FILE: reason" (exit 1).
TRecordingFiles OpenRecordingFiles(const char* program, const TCommandLine& options);

}  // namespace zb
