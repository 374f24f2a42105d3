// A finger held on the page steers the bar as a player would with the arrow
// keys: the arrow toward the finger is held until the bar's centre is under
// it, then released, and the bar moves at its own speed. With several fingers
// down the latest one steers; lifting it hands the steering back to the one
// before.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace zb {

struct TArrowKeys {
  bool Left = false;
  bool Right = false;
  friend bool operator==(const TArrowKeys&, const TArrowKeys&) = default;
};

class TTouchSteering {
 public:
  // Finger `id` touched the page, moved, or was lifted; `x` in client pixels
  // across the playfield.
  void Down(int id, int x);
  void Move(int id, int x);
  void Up(int id);

  // Where the steering finger is; nothing while no finger is down.
  std::optional<int> Target() const;

  // The arrows to hold for a bar centred at `bar_centre`: none once the
  // centre is within `slack` of the finger. Half the bar's step as the slack
  // brings it to rest under the finger instead of stepping to and fro.
  TArrowKeys Arrows(int bar_centre, int slack) const;

 private:
  std::vector<std::pair<int, int>> fingers_;  // (id, x), oldest first
};

}  // namespace zb
