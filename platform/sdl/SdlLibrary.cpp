// The SDL function table: from the library loaded at run time, or linked in.
#include "platform/sdl/SdlLibrary.h"

#if defined(ZB_SDL_AT_RUN_TIME)
#include <dlfcn.h>
#endif

namespace zb {

namespace {

#if defined(ZB_SDL_AT_RUN_TIME)

// The library by the name its package installs it under; it stays loaded for
// the life of the program.
bool Load(TSdl& sdl) {
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool complete = true;
#define ZB_SDL_LOOK_UP(name)                                              \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(library, #name)); \
  complete = complete && sdl.name != nullptr;
  ZB_SDL_FUNCTIONS(ZB_SDL_LOOK_UP)
#undef ZB_SDL_LOOK_UP
  return complete;
}

#else

bool Load(TSdl& sdl) {
#define ZB_SDL_LINKED(name) sdl.name = &::name;
  ZB_SDL_FUNCTIONS(ZB_SDL_LINKED)
#undef ZB_SDL_LINKED
  return true;
}

#endif

}  // namespace

const TSdl* Sdl() {
  static const TSdl* const sdl = [] {
    static TSdl table;
    return Load(table) ? &table : nullptr;
  }();
  return sdl;
}

}  // namespace zb
