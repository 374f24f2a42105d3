// A headless program whose main window is created from the stored form the
// program carries: held keys, a manual clock, recorded sounds, the window.
#pragma once

#include <memory>

#include "app/MainForm.h"
#include "platform/headless/HeldKeys.h"
#include "platform/headless/ManualTicks.h"
#include "platform/headless/RecordingWaveOutput.h"

namespace zb {

struct TLoadedProgram {
  THeldKeys Keys;
  TManualTicks Clock{1000};
  TRecordingWaveOutput Sounds;
  TApplication Application{Keys, Clock, Sounds};
  std::unique_ptr<TForm1> Form = CreateMainForm(Application);
};

}  // namespace zb
