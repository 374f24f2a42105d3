// The game's window with its loop, devices, recording, playback and diagnostics.
#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "game/Tuning.h"
#include "platform/sdl/SdlWaveOutput.h"

namespace zb {

TGameSession::TGameSession(
    const char* program, TForm1& form, TApplication& application, TSessionServices& services,
    TRecordingFiles& files,
    const std::function<std::unique_ptr<IHostWindow>(IGameInput& door)>& make_window)
    : form_(form),
      services_(services),
      direct_(form, application),
      door_(direct_),
      window_(make_window(door_)),
      loop_(door_, *window_, form.Canvas(), services.Clock, FramePeriod),
      pad_(window_->PadTargets()),
      to_recorder_(direct_) {
  // Starting the sound and looking for pads take a while; the title
  // need not wait for them. Without a device the game plays silently.
  loop_.AfterFirstPaint([this, program] {
    // The device itself opens only while a sound plays.
    services_.Wave.Attach(std::make_unique<TSdlWaveOutput>(TSdlWaveOutput::TOptions{}, [program] {
      std::fprintf(stderr, "%s: no sound device: the game plays without sound\n", program);
    }));
    pads_ = std::make_unique<TSdlGamepads>();
  });
  // The door leads to the player (when a recording plays back), then to the
  // recorder (when one is written), then to the game.
  if (files.Play) player_.emplace(to_recorder_, form, services.Sources, std::move(*files.Play));
  if (files.Record) {
    recorder_.emplace(direct_, form, services.Taps, services.Sources, files.Record.get(),
                      &TMonotonicClock::NowMicroseconds);
    to_recorder_.LeadTo(*recorder_);
  }
  if (player_) {
    door_.LeadTo(*player_);
    player_->Start(TMonotonicClock::NowMicroseconds());
  } else if (recorder_) {
    door_.LeadTo(*recorder_);
  }
  loop_.PollInputs([this] { return PollInputs(); });
  diagnostics_.emplace(program, loop_, form);
}

TGameSession::~TGameSession() {
  door_.LeadTo(direct_);
}

std::int64_t TGameSession::PollInputs() {
  const std::int64_t now = TMonotonicClock::NowMicroseconds();
  std::int64_t wait = pads_ ? pad_.Poll(*pads_, now) : TPadControl::kHotplugMicroseconds;
  if (player_)
    if (const auto due = player_->Poll(now)) wait = std::min(wait, *due);
  if (recorder_) {
    if (const auto due = recorder_->Pump())
      wait = std::min(wait, std::max<std::int64_t>(*due - now, 0));
    // Lines come with every frame: the recording is pumped at every wake, so
    // that none waits longer than the second its writer allows.
    wait = std::min(wait, TEventLoop::kLongestPollForEveryWake - 1);
  }
  return wait;
}

bool TGameSession::EndAtOnce() {
  services_.Wave.PlaySound(nullptr, 0);
  return recorder_ ? recorder_->Finish() : true;
}

bool TGameSession::Run() {
  loop_.Run();
  door_.LeadTo(direct_);
  return recorder_ ? recorder_->Finish() : true;
}

}  // namespace zb
