// The Windows API as this room uses it: <windows.h> without the parts the
// program has no use for, and without the macros whose names the component
// library uses for its own colour functions (RGB, GetRValue and the like).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
