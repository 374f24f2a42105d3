// Buffering, run folding and writing of a recorded script.
#include "replay/ScriptWriter.h"

#include "replay/ReplayScript.h"

#include <utility>

namespace zb {

// Collects script lines in memory and hands them to a sink in batches. Line and Idle add text or
// count a run, and note when the oldest waiting entry came; Pump, which the owner must keep
// calling, writes once that entry is old enough.
TScriptSink FileSink(std::FILE* file) {
  return [file](std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  };
}

TScriptWriter::TScriptWriter(std::FILE* file, std::function<std::string()> header,
                             std::function<std::int64_t()> now_us)
    : TScriptWriter(FileSink(file), std::move(header), std::move(now_us)) {}

TScriptWriter::TScriptWriter(TScriptSink sink, std::function<std::string()> header,
                             std::function<std::int64_t()> now_us)
    : sink_(std::move(sink)), header_(std::move(header)), now_us_(std::move(now_us)) {}

void TScriptWriter::EndRun() {
  if (runs_ == 0) return;
  // One call gives "idle 12", three give "run 3".
  waiting_ += runs_ == 1 ? "idle " + std::to_string(kRunPeriodMs) + "\n"
                         : "run " + std::to_string(runs_) + "\n";
  runs_ = 0;
}

void TScriptWriter::Line(const std::string& line) {
  // The run came before this line, so it is written out first to keep the order.
  EndRun();
  waiting_ += line;
  waiting_ += '\n';
  if (!waiting_since_) waiting_since_ = now_us_();
}

void TScriptWriter::Idle(std::uint32_t ms) {
  if (ms == kRunPeriodMs) {
    ++runs_;
    if (!waiting_since_) waiting_since_ = now_us_();
    return;
  }
  Line("idle " + std::to_string(ms));
}

bool TScriptWriter::Pump(bool force) {
  if (failed_) return false;
  // With nothing waiting, even a forced call writes nothing, not the header either.
  if (!waiting_since_ || (!force && now_us_() - *waiting_since_ < kFlushMicroseconds)) return true;
  // Calls still counted in runs_ would otherwise miss this batch.
  EndRun();
  std::string out;
  if (!started_) {
    started_ = true;
    if (header_) out = header_();
  }
  out += waiting_;
  waiting_.clear();
  waiting_since_.reset();
  if (!sink_(out)) failed_ = true;
  return !failed_;
}

std::optional<std::int64_t> TScriptWriter::Deadline() const {
  if (failed_ || !waiting_since_) return std::nullopt;
  return *waiting_since_ + kFlushMicroseconds;
}

}  // namespace zb
