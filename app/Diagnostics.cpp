// The frame log and the state log, from the environment.
#include "app/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/ReplayTrace.h"

namespace zb {

namespace {

// The file named by the environment variable `name`, or nothing.
const char* LogPath(const char* name) {
  const char* path = std::getenv(name);
  return path != nullptr && *path != '\0' ? path : nullptr;
}

}  // namespace

TDiagnostics::TDiagnostics(const char* program, TEventLoop& loop, const TForm1& form)
    : form_(form), last_frame_(form.LastTick) {
  if (const char* path = LogPath("ZB_FRAME_LOG")) {
    if (!loop.LogFramesTo(path))
      std::fprintf(stderr, "%s: cannot write the frame log %s\n", program, path);
  }
  if (const char* path = LogPath("ZB_STATE_LOG")) {
    state_log_.reset(std::fopen(path, "w"));
    if (!state_log_) std::fprintf(stderr, "%s: cannot write the state log %s\n", program, path);
  }
  if (state_log_) loop.AfterEachIdle([this] { AfterIdle(); });
}

void TDiagnostics::AfterIdle() {
  if (form_.LastTick == last_frame_) return;  // no frame ran
  last_frame_ = form_.LastTick;
  const std::string line = TraceLine("idle", form_.LastTick, form_, {});
  std::fprintf(state_log_.get(), "%s\n", line.c_str());
  std::fflush(state_log_.get());
}

}  // namespace zb
