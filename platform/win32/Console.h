// The console of a windowed program: a program started from a command prompt
// writes its messages (--help, --version, errors) there, and the console's
// Ctrl+C, Ctrl+Break and closing close the window, so that the program ends as
// when the window is closed (a recording gets its last line). Started from
// Explorer there is no console and nothing of this happens.
#pragma once

#include <functional>

namespace zb {

// Standard output and error to the console of the program that started this
// one, where they do not already go somewhere (a file or a pipe). Call first.
void ReachParentConsole();

class TConsoleQuit {
 public:
  // From now on the console's Ctrl+C, Ctrl+Break and close call `post_close`
  // on the console's own thread: it must only post the request to the window.
  explicit TConsoleQuit(std::function<void()> post_close);
  // The console's own handling comes back; a console being closed may end
  // the program from then on.
  ~TConsoleQuit();
  TConsoleQuit(const TConsoleQuit&) = delete;
  TConsoleQuit& operator=(const TConsoleQuit&) = delete;

  // Whether the console asked to close.
  bool Caught() const;
};

}  // namespace zb
