// Per-monitor DPI through user32's calls of Windows 10 1607 and later, where present.
#include "platform/win32/Dpi.h"

namespace zb {

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// A user32 call by name, or null where this Windows lacks it.
template <class F>
F User32(const char* name) {
  static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// cbSize must be set before the call; if the call fails, both rectangles stay zero.
MONITORINFO InfoOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info;
}

}  // namespace

// Falls back to the screen's DPI when the call is absent or returns 0, then to 96, so the result
// is never 0.
UINT WindowDpi(HWND window) {
  static const auto get_dpi = User32<TGetDpiForWindow>("GetDpiForWindow");
  if (get_dpi != nullptr) {
    const UINT dpi = get_dpi(window);
    if (dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// The edges move outward from `client`, so a client at (0, 0) gets a negative left and top; the
// size is the difference of the edges. Without the newer call `dpi` has no effect.
RECT OuterRectForClient(const RECT& client, DWORD style, DWORD ex_style, UINT dpi) {
  static const auto adjust = User32<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
  RECT outer = client;
  if (adjust != nullptr) {
    adjust(&outer, style, TRUE, ex_style, dpi);
  } else {
    AdjustWindowRectEx(&outer, style, TRUE, ex_style);
  }
  return outer;
}

// In virtual screen coordinates: left and top need not be 0, and can be negative on a second
// monitor.
RECT MonitorRect(HWND window) {
  return InfoOf(window).rcMonitor;
}

RECT WorkArea(HWND window) {
  return InfoOf(window).rcWork;
}

}  // namespace zb
