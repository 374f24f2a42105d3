// The fingers on the page, the latest steering.
#include "platform/web/TouchSteering.h"

#include <algorithm>

namespace zb {

void TTouchSteering::Down(int id, int x) {
  Up(id);  // a finger's id comes back only after it was lifted; be safe if not
  fingers_.emplace_back(id, x);
}

void TTouchSteering::Move(int id, int x) {
  for (auto& [finger, at] : fingers_)
    if (finger == id) at = x;
}

void TTouchSteering::Up(int id) {
  std::erase_if(fingers_, [id](const auto& f) { return f.first == id; });
}

std::optional<int> TTouchSteering::Target() const {
  if (fingers_.empty()) return std::nullopt;
  return fingers_.back().second;
}

TArrowKeys TTouchSteering::Arrows(int bar_centre, int slack) const {
  const std::optional<int> target = Target();
  if (!target) return {};
  return TArrowKeys{.Left = bar_centre > *target + slack, .Right = bar_centre < *target - slack};
}

}  // namespace zb
