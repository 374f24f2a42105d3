// The monitors' scale setting (dots per inch) as a per-monitor aware program
// reads it, and window sizes at a given DPI. The calls that came with later
// versions of Windows 10 are looked up when the program runs, so that it
// starts on every version; without them the system-wide DPI counts.
#pragma once

#include "platform/win32/WindowsApi.h"

namespace zb {

// The DPI of the monitor the window is on.
UINT WindowDpi(HWND window);

// The outer rectangle of a window with `style`, `ex_style` and a one-line menu
// bar whose client area is `client` (window pixels), at `dpi`.
RECT OuterRectForClient(const RECT& client, DWORD style, DWORD ex_style, UINT dpi);

// The monitor nearest to the window: all of it, and its work area (without
// the taskbar).
RECT MonitorRect(HWND window);
RECT WorkArea(HWND window);

}  // namespace zb
