// TSdlGamepads: the game controllers SDL2 knows (any pad it has a mapping for),
// opened as they are plugged in and closed as they are pulled out, read
// together as one pad.
#pragma once

#include <memory>

#include "platform/services/DesktopPad.h"

namespace zb {

class TSdlGamepads final : public IPadSource {
 public:
  // How far the left stick must lean, of 32767, to count as a direction.
  static constexpr int kStickThreshold = 16384;

  // Starts SDL's game controller support (and nothing of SDL's video) and
  // opens the pads present. Without it every read is of an idle pad.
  TSdlGamepads();
  ~TSdlGamepads() override;
  TSdlGamepads(const TSdlGamepads&) = delete;
  TSdlGamepads& operator=(const TSdlGamepads&) = delete;

  bool Started() const { return started_; }
  // Updates SDL's view of the pads, opens new ones, closes gone ones, and
  // returns what they hold together.
  TPadState Read() override;
  int Connected() const override;

 private:
  struct TOpen;
  void OpenNew();
  void CloseGone();

  bool started_ = false;
  std::unique_ptr<TOpen> open_;
};

}  // namespace zb
