// A keyboard whose held keys the test or script sets.
#pragma once

#include <set>

#include "platform/services/Services.h"

namespace zb {

class THeldKeys final : public IKeyboardState {
 public:
  // 0x8000 (as a signed 16-bit value) while the key is held, else 0.
  std::int16_t GetKeyState(int virtual_key) override;

  void SetKey(int virtual_key, bool down);
  // Holds exactly the arrow keys given.
  void SetArrows(bool left, bool right);
  void ReleaseAll() { held_.clear(); }
  bool IsHeld(int virtual_key) const { return held_.count(virtual_key) != 0; }

 private:
  std::set<int> held_;
};

}  // namespace zb
