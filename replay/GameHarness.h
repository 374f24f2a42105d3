// A whole program on the headless platform in one object: held keys, a manual
// clock, recorded sounds, the application and the main window created from the
// stored form the program carries, shown.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/Form1.h"
#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/headless/RecordingWaveOutput.h"

namespace zb {

class TGameHarness {
 public:
  // The window created and first painted as the window system shows it; the
  // clock at `start_tick`; the window's outer width `outer_width`.
  explicit TGameHarness(std::uint32_t start_tick = 1000, int outer_width = 506);
  // The same with the main window read from `stored_form` instead.
  TGameHarness(std::span<const std::uint8_t> stored_form, std::uint32_t start_tick,
               int outer_width);

  THeldKeys Keys;
  TManualTicks Clock;
  TRecordingWaveOutput Sounds;
  TApplication Application;
  int OuterWidth;
  std::unique_ptr<TForm1> Form;

  TForm1& Game() { return *Form; }
  TCanvas& Canvas() { return Form->Canvas(); }
  TColor Pixel(int x, int y) const { return Form->Canvas().Pixel(x, y); }

  // A repaint of `area` by the window system (the form's repaint rule).
  bool Repaint(const TRect& area);
  bool RepaintAll() { return Repaint(Rect(0, 0, 500, 500)); }

  // Moves the clock on by `ms`, then runs the idle handler once if installed.
  void Idle(std::uint32_t ms);
  // `frames` times Idle(12).
  void RunFrames(int frames);
  bool IdleInstalled() const { return static_cast<bool>(Application.OnIdle); }

  // The menu command GameStart1, as the menu or F9 gives it.
  void StartFromMenu() { Form->GameStart1->Click(); }
  // Every cell of the block grid set to `value`.
  void FillGrid(std::int32_t value);

  // The player (1 to 3) whose image a recorded sound is, 0 for none.
  int PlayerOf(const TPlayedSound& sound) const;
  // The players of the sounds recorded since the last Sounds.Clear(), as digits.
  std::string PlayedPlayers() const;

  // "1010": Image1 to Image4, shown or not.
  std::string Looks() const;
};

}  // namespace zb
