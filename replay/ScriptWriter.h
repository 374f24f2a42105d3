// A replay script written as a game goes: lines wait in memory at most a
// second before they go to the file (a crash loses at most that), and idle
// calls a frame period apart are folded into run lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

// Where a script's text goes, a piece at a time: false when it could not be kept.
using TScriptSink = std::function<bool(std::string_view text)>;
// Writes to `file` and flushes it at once (the file is not closed).
TScriptSink FileSink(std::FILE* file);

class TScriptWriter {
 public:
  // How long a line may wait before it is written.
  static constexpr std::int64_t kFlushMicroseconds = 1'000'000;

  // Writes to `file` (which the writer does not close). `header` gives the
  // lines that open the script (each ending in a newline), asked for just
  // before the first bytes are written; `now_us` tells the time.
  TScriptWriter(std::FILE* file, std::function<std::string()> header,
                std::function<std::int64_t()> now_us);
  // The same, writing to `sink` (a host without files keeps the script in memory).
  TScriptWriter(TScriptSink sink, std::function<std::string()> header,
                std::function<std::int64_t()> now_us);

  // One script line, without its newline.
  void Line(const std::string& line);
  // An idle call `ms` after the one before: "idle MS", or a frame period
  // folded into "run N" with its neighbours.
  void Idle(std::uint32_t ms);

  // Writes what waits once the first of it is a second old, or at once with
  // `force`. Returns false once a write has failed (nothing more is written
  // then).
  bool Pump(bool force = false);
  // When the next Pump has something to write: nothing while nothing waits.
  std::optional<std::int64_t> Deadline() const;
  bool Failed() const { return failed_; }

 private:
  void EndRun();

  TScriptSink sink_;
  std::function<std::string()> header_;
  bool started_ = false;
  bool failed_ = false;
  std::string waiting_;
  std::int64_t runs_ = 0;  // idle calls of one period not yet written
  std::optional<std::int64_t> waiting_since_;
  std::function<std::int64_t()> now_us_;
};

}  // namespace zb
