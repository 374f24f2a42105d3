// The manual tick counter: unsigned wrapping advance.
#include "platform/headless/ManualTicks.h"

namespace zb {

void TManualTicks::Advance(std::uint32_t ms) {
  now_ += ms;
}

}  // namespace zb
