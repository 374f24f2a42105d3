// Gamepads on the desktop: the pads' combined state and how it becomes the
// player's inputs. Left and right act as the arrow keys; the start button gives
// the menu's start command as F9 does; up and down point at the picture button
// above or below, as the mouse would, and the press button clicks it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace zb {

// What the connected pads hold down, all of them together.
struct TPadState {
  bool Left = false;   // d-pad left, or the left stick pushed left
  bool Right = false;  // d-pad right, or the left stick pushed right
  bool Up = false;     // d-pad up, or the left stick pushed up
  bool Down = false;   // d-pad down, or the left stick pushed down
  bool Press = false;  // the bottom face button (A, cross)
  bool Start = false;  // the start button
  friend bool operator==(const TPadState&, const TPadState&) = default;
};

// The pads themselves: reading them also notices pads plugged in or pulled out.
class IPadSource {
 public:
  virtual ~IPadSource() = default;
  virtual TPadState Read() = 0;
  // How many pads are open now.
  virtual int Connected() const = 0;
};

// Where the pad's inputs go: the same doors the keyboard, the mouse and the
// menu use, so that the game cannot tell a pad from them.
struct TPadTargets {
  std::function<bool()> Focused;                      // the window has the focus
  std::function<void(bool left, bool right)> Arrows;  // held like the arrow keys
  std::function<void()> Start;                        // the menu's start command
  std::function<std::vector<TRect>()> Buttons;        // picture buttons on show, client pixels
  std::function<void(TPoint)> Point;                  // the pointer moves to a client pixel
  std::function<void(TPoint)> Click;                  // the left button is pressed there
};

class TPadControl {
 public:
  // While a pad is open it is read at every wake of the event loop (each frame
  // while a game runs) and at least this often; while none is, this often, to
  // notice one plugged in.
  static constexpr std::int64_t kReadMicroseconds = 16'000;
  static constexpr std::int64_t kHotplugMicroseconds = 1'000'000;

  explicit TPadControl(TPadTargets targets) : targets_(std::move(targets)) {}

  // Reads `pads` if a read is due at `now_us` (microseconds of a monotonic
  // clock) and acts on it; returns how long the loop may wait before the next.
  std::int64_t Poll(IPadSource& pads, std::int64_t now_us);

  // Acts on the pads' state: the arrows follow it (counted by the keyboard only
  // while the window has the focus); a button or direction newly pressed while
  // the window has the focus does its action once.
  void Update(const TPadState& state);

 private:
  // Points at the picture button `step` places below (above, when negative)
  // the one pointed at, top to bottom, staying within them; from none, down
  // (and 0) points at the top one and up at the bottom one.
  void Choose(int step);
  bool PointingAtAButton();

  TPadTargets targets_;
  TPadState last_;
  std::optional<TPoint> pointed_;  // where the pad last pointed
  std::int64_t next_read_us_ = 0;
  bool connected_ = false;
};

}  // namespace zb
