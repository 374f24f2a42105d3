// Child processes for the end-to-end tests: start with extra environment and
// captured output, wait with a deadline, and never leave one running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zb::e2e {

class TProcess {
 public:
  // Starts `argv` (found on PATH when it has no '/') with `env` ("NAME=value",
  // later ones winning) over this process's environment; standard output and
  // error go to files.
  TProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  // Ends the process (SIGTERM, then SIGKILL) if it still runs.
  ~TProcess();
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code, or 128 + the signal that ended it; nothing when it is still
  // running after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  bool Running();
  void Terminate();

  std::string Output() const;
  std::string Errors() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_path_;
  std::string err_path_;
};

// Runs `argv` to its end (at most `timeout`) and returns its exit code; -1 when it had to be
// killed.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Calls `condition` until it is true or `timeout` has passed; returns its last result.
template <class F>
bool WaitUntil(F condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll = std::chrono::milliseconds(15));

}  // namespace zb::e2e

#include <thread>

template <class F>
bool zb::e2e::WaitUntil(F condition, std::chrono::milliseconds timeout,
                        std::chrono::milliseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(poll);
  }
}
