// SDL_InitSubSystem and SDL_QuitSubSystem under one lock.
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <mutex>

#include "platform/sdl/AlsaMessages.h"
#include "platform/sdl/SdlLibrary.h"

namespace zb {

namespace {

std::mutex& SubsystemLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

bool StartSdlSubsystems(std::uint32_t flags) {
  const TSdl* sdl = Sdl();
  if (sdl == nullptr) return false;  // no SDL on this machine
  std::lock_guard lock(SubsystemLock());
  // Leave SIGINT and SIGTERM to the program: SDL would otherwise swallow them.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if ((flags & SDL_INIT_AUDIO) != 0) KeepAlsaMessagesOffTheTerminal();
  return sdl->SDL_InitSubSystem(flags) == 0;
}

void StopSdlSubsystems(std::uint32_t flags) {
  const TSdl* sdl = Sdl();
  if (sdl == nullptr) return;
  std::lock_guard lock(SubsystemLock());
  sdl->SDL_QuitSubSystem(flags);
  if (sdl->SDL_WasInit(0) == 0) sdl->SDL_Quit();  // free SDL's own state once nothing of it is left
}

}  // namespace zb
