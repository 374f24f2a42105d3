// What the event loop needs of a host's top-level window and of the window
// system behind it: showing and hiding, waiting for the system's events (each
// dispatched to the window as it comes), and putting the game's changes on
// screen. The desktop window on FLTK and the Windows window each answer it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/services/DesktopPad.h"

namespace zb {

class IHostWindow {
 public:
  virtual ~IHostWindow() = default;

  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // Shown on screen, and not yet asked to close.
  virtual bool WindowOpen() = 0;
  // Set once the user asked to close (menu, window button, a quit request).
  virtual bool CloseRequested() const = 0;
  // Closes the window as its close button does; the event loop then ends.
  virtual void RequestClose() = 0;

  // Waits until an event arrives, or `wait_us` microseconds at most when
  // given, and dispatches every event that waits. Flushes what was put on
  // screen before sleeping.
  virtual void WaitForEvents(std::optional<std::int64_t> wait_us) = 0;

  // Puts what the game changed on screen now, and answers the window
  // system's repaint requests.
  virtual void Present() = 0;
  // Set once the window's first paint is on screen.
  virtual bool Painted() const = 0;

  // Where a gamepad's inputs go in this window.
  virtual TPadTargets PadTargets() = 0;
};

}  // namespace zb
