// SDL's functions as the program calls them, through one table. On Linux SDL is
// loaded through the dynamic loader the first time it is needed rather than
// when the program starts: SDL and the forty-odd libraries it pulls in take
// longer to load than the rest of the program, and nothing of SDL is needed
// before the title is on screen. Where SDL is linked into the program (the
// Windows build), the table points at it directly.
#pragma once

#include <SDL.h>

namespace zb {

// Every SDL function the program calls.
#define ZB_SDL_FUNCTIONS(F)          \
  F(SDL_SetHint)                     \
  F(SDL_InitSubSystem)               \
  F(SDL_QuitSubSystem)               \
  F(SDL_WasInit)                     \
  F(SDL_Quit)                        \
  F(SDL_OpenAudioDevice)             \
  F(SDL_PauseAudioDevice)            \
  F(SDL_CloseAudioDevice)            \
  F(SDL_GetAudioDeviceStatus)        \
  F(SDL_GameControllerEventState)    \
  F(SDL_JoystickEventState)          \
  F(SDL_NumJoysticks)                \
  F(SDL_IsGameController)            \
  F(SDL_JoystickGetDeviceInstanceID) \
  F(SDL_JoystickInstanceID)          \
  F(SDL_GameControllerGetJoystick)   \
  F(SDL_GameControllerOpen)          \
  F(SDL_GameControllerClose)         \
  F(SDL_GameControllerGetAttached)   \
  F(SDL_GameControllerUpdate)        \
  F(SDL_GameControllerGetButton)     \
  F(SDL_GameControllerGetAxis)

struct TSdl {
#define ZB_SDL_FIELD(name) decltype(&::name) name = nullptr;
  ZB_SDL_FUNCTIONS(ZB_SDL_FIELD)
#undef ZB_SDL_FIELD
};

// SDL, loaded the first time it is asked for (from any thread); null when it
// cannot be loaded, in which case the game plays without sound or gamepads.
const TSdl* Sdl();

}  // namespace zb
