// The recorder's text kept in a string, within its room.
#include "replay/MemoryRecording.h"

#include <string_view>
#include <utility>

namespace zb {

// Keeps the recorder's script in a string and refuses text that would pass the limit.
TMemoryRecording::TMemoryRecording(IGameInput& next, TForm1& game, TServiceTaps& taps,
                                   ITickCounter& ticks, std::function<std::int64_t()> now_us,
                                   std::size_t max_bytes)
    : max_bytes_(max_bytes),
      recorder_(
          next, game, taps, ticks,
          [this](std::string_view text) {
            // The text never exceeds the limit, so this difference cannot wrap, while a sum of
            // sizes could.
            if (text.size() > max_bytes_ - text_.size()) return false;
            text_.append(text);
            return true;
          },
          std::move(now_us)) {}

std::optional<std::string> TMemoryRecording::SoFar() {
  if (!recorder_.Flush()) return std::nullopt;
  // The final line joins only the returned copy; text_ stays open for more steps.
  return text_ + recorder_.FinalLine() + "\n";
}

}  // namespace zb
