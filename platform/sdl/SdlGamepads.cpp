// Game controllers through SDL2: hotplug by comparing the devices SDL lists
// with the ones open, the state read from the controllers after each update.
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlSubsystems.h"

namespace zb {

namespace {

// SDL, there once StartSdlSubsystems has succeeded: every call below follows one.
const TSdl& Api() {
  return *Sdl();
}

}  // namespace

struct TSdlGamepads::TOpen {
  std::vector<SDL_GameController*> Pads;
};

TSdlGamepads::TSdlGamepads() : open_(std::make_unique<TOpen>()) {
  // The window's focus decides whether the pad counts, so SDL need not know it.
  if (const TSdl* sdl = Sdl()) sdl->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (!StartSdlSubsystems(SDL_INIT_GAMECONTROLLER)) return;
  started_ = true;
  // The pads are read by state, not by events: no queue fills up unread.
  Api().SDL_GameControllerEventState(SDL_IGNORE);
  Api().SDL_JoystickEventState(SDL_IGNORE);
  OpenNew();
}

TSdlGamepads::~TSdlGamepads() {
  for (SDL_GameController* pad : open_->Pads) Api().SDL_GameControllerClose(pad);
  if (started_) StopSdlSubsystems(SDL_INIT_GAMECONTROLLER);
}

int TSdlGamepads::Connected() const {
  return static_cast<int>(open_->Pads.size());
}

void TSdlGamepads::CloseGone() {
  std::erase_if(open_->Pads, [](SDL_GameController* pad) {
    if (Api().SDL_GameControllerGetAttached(pad)) return false;
    Api().SDL_GameControllerClose(pad);
    return true;
  });
}

void TSdlGamepads::OpenNew() {
  const int count = Api().SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!Api().SDL_IsGameController(i)) continue;
    const SDL_JoystickID id = Api().SDL_JoystickGetDeviceInstanceID(i);
    const bool open = std::any_of(open_->Pads.begin(), open_->Pads.end(), [id](auto* pad) {
      return Api().SDL_JoystickInstanceID(Api().SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (open) continue;
    if (SDL_GameController* pad = Api().SDL_GameControllerOpen(i)) open_->Pads.push_back(pad);
  }
}

TPadState TSdlGamepads::Read() {
  TPadState state;
  if (!started_) return state;
  Api().SDL_GameControllerUpdate();  // also lists pads plugged in or pulled out since
  CloseGone();
  OpenNew();
  for (SDL_GameController* pad : open_->Pads) {
    auto held = [pad](SDL_GameControllerButton b) {
      return Api().SDL_GameControllerGetButton(pad, b) != 0;
    };
    const int x = Api().SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = Api().SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    state.Left |= held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x <= -kStickThreshold;
    state.Right |= held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x >= kStickThreshold;
    state.Up |= held(SDL_CONTROLLER_BUTTON_DPAD_UP) || y <= -kStickThreshold;
    state.Down |= held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y >= kStickThreshold;
    state.Press |= held(SDL_CONTROLLER_BUTTON_A);
    state.Start |= held(SDL_CONTROLLER_BUTTON_START);
  }
  return state;
}

}  // namespace zb
