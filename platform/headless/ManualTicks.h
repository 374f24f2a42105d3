// A millisecond tick counter that moves only when told, wrapping like the real one.
#pragma once

#include "platform/services/Services.h"

namespace zb {

class TManualTicks final : public ITickCounter {
 public:
  explicit TManualTicks(std::uint32_t start = 0) : now_(start) {}

  std::uint32_t GetTickCount() override { return now_; }

  void Set(std::uint32_t now) { now_ = now; }
  // Moves the clock on by `ms`, wrapping past 2 to the 32nd.
  void Advance(std::uint32_t ms);
  std::uint32_t Now() const { return now_; }

 private:
  std::uint32_t now_;
};

}  // namespace zb
