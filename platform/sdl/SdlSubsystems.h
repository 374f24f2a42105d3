// Starting and stopping SDL's subsystems from more than one thread: the wave
// output opens and rests its driver on a thread of its own while the event
// loop's thread starts and reads the gamepads, and SDL counts its subsystems
// without a lock of its own.
#pragma once

#include <cstdint>

namespace zb {

// Starts the subsystems in `flags` (SDL_INIT_*), with SIGINT and SIGTERM left
// to the program. For audio, the sound library's own messages are kept off
// the terminal first. Returns false when they cannot start.
bool StartSdlSubsystems(std::uint32_t flags);
// Stops them again; SDL's own state goes once nothing of it is left.
void StopSdlSubsystems(std::uint32_t flags);

}  // namespace zb
