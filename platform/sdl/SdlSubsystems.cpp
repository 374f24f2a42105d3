// SDL_InitSubSystem and SDL_QuitSubSystem under one lock.
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <mutex>

#include "platform/sdl/AlsaMessages.h"

namespace zb {

namespace {

std::mutex& SubsystemLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

bool StartSdlSubsystems(std::uint32_t flags) {
  std::lock_guard lock(SubsystemLock());
  // Leave SIGINT and SIGTERM to the program: SDL would otherwise swallow them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if ((flags & SDL_INIT_AUDIO) != 0) KeepAlsaMessagesOffTheTerminal();
  return SDL_InitSubSystem(flags) == 0;
}

void StopSdlSubsystems(std::uint32_t flags) {
  std::lock_guard lock(SubsystemLock());
  SDL_QuitSubSystem(flags);
  if (SDL_WasInit(0) == 0) SDL_Quit();  // free SDL's own state once nothing of it is left
}

}  // namespace zb
