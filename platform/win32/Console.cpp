// The parent's console attached for output; console control events posted to
// the window. A console being closed ends the process once its handler
// returns, so the handler waits (a few seconds at most, as Windows allows)
// until the program has finished its work.
#include "platform/win32/Console.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "platform/win32/WindowsApi.h"

namespace zb {

namespace {

// How long a console being closed waits for the program to end its work;
// Windows ends the process after five seconds anyway.
constexpr DWORD kCloseWaitMs = 4500;

std::function<void()> g_post_close;  // kept to the process's end: a handler may still run
std::atomic<bool> g_caught{false};
HANDLE g_finished = nullptr;  // set once the program no longer needs the console's patience

bool Goes(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_caught = true;
      g_post_close();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_caught = true;
      g_post_close();
      WaitForSingleObject(g_finished, kCloseWaitMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ReachParentConsole() {
  const bool out = Goes(STD_OUTPUT_HANDLE), error = Goes(STD_ERROR_HANDLE);
  if (out && error) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr)
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!error) std::freopen("CONOUT$", "w", stderr);
}

TConsoleQuit::TConsoleQuit(std::function<void()> post_close) {
  g_post_close = std::move(post_close);
  if (g_finished == nullptr) g_finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

TConsoleQuit::~TConsoleQuit() {
  SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
  // A handler already running for a console being closed may let the process end now.
  SetEvent(g_finished);
}

bool TConsoleQuit::Caught() const {
  return g_caught;
}

}  // namespace zb
