// ALSA's error handler set through the loader, without linking ALSA.
#include "platform/sdl/AlsaMessages.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace zb {

#if defined(__linux__)

namespace {

// ALSA's snd_lib_error_handler_t.
using TAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                   const char* format, ...);
using TSetHandler = int (*)(TAlsaErrorHandler);

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void KeepAlsaMessagesOffTheTerminal() {
  static const bool done = [] {
    // The name SDL loads, so that both share the one library and its handler.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return true;  // no ALSA: nothing to say anything
    if (auto set = reinterpret_cast<TSetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&SayNothing);
    return true;  // `alsa` stays open for the life of the program
  }();
  (void)done;
}

#else

void KeepAlsaMessagesOffTheTerminal() {}

#endif

}  // namespace zb
