// What the window should show, taken from the same game run headless with the
// same main window as the program (its stored form): the expected screens come
// from the game's own pictures and painting, so the checks hold whatever the
// pictures look like. TReferenceGame's constructor is the one place that says
// which main window that is.
#pragma once

#include <functional>
#include <memory>

#include "app/Form1.h"
#include "platform/graphics/Canvas.h"
#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/headless/RecordingWaveOutput.h"

namespace zb::e2e {

// The program without a window: keys held by the test, a clock it moves, the
// main window created and first painted as the window system shows it, its
// outer width (frame included) `outer_width`.
class TReferenceGame {
 public:
  explicit TReferenceGame(int outer_width = 500);

  THeldKeys Keys;
  TManualTicks Clock{1000};
  TRecordingWaveOutput Sounds;
  TApplication Application{Keys, Clock, Sounds};

  TForm1& Game() { return *form_; }
  // The menu command GameStart1, as the menu or F9 gives it.
  void StartFromMenu() { form_->GameStart1->Click(); }
  // `frames` frames, 12 ms apart, while the idle handler is installed.
  void RunFrames(int frames);
  bool IdleInstalled() const { return static_cast<bool>(Application.OnIdle); }
  // A repaint of `area` by the window system (the form's repaint rule).
  void Repaint(const TRect& area);

 private:
  int outer_width_;
  std::unique_ptr<TForm1> form_;
};

// The client area as the window shows it: the canvas with the visible picture
// controls over it.
TPixelSurface ShownScreen(const TForm& form);

// A headless program whose window is `outer_width` wide with its frame (the
// real window without a window manager has none: 500), after `steps`, as shown.
TPixelSurface ExpectedScreen(const std::function<void(TReferenceGame&)>& steps,
                             int outer_width = 500);

// Steps that recur: a start from the menu, and a game lost with the left arrow held.
void StartFromMenu(TReferenceGame& h);
void LoseWithLeftHeld(TReferenceGame& h);

}  // namespace zb::e2e
