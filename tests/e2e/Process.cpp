// Spawning, waiting for and ending child processes.
#include "tests/e2e/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Each child gets a merged environment, /dev/null as its input and two temporary files for its
// output and errors, which the destructor removes. Wait is the one place that reaps the child: it
// keeps the result in status_. Running, Terminate and the destructor all go through it, so a pid
// that has been reaped is not signalled or waited for again.
extern char** environ;

namespace zb::e2e {

namespace {

// The pid keeps apart test programs running side by side, the counter the files within one
// program. An empty TMPDIR counts as unset.
std::string TempPath(const char* what) {
  static std::atomic<int> counter{0};
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir ? dir : "/tmp") + "/zb-e2e-" +
         std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + what;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TProcess::TProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : out_path_(TempPath("out")), err_path_(TempPath("err")) {
  // This process's environment, then `env` in order: a later setting of a name
  // replaces an earlier one.
  std::vector<std::string> envs;
  auto set = [&envs](const std::string& entry) {
    // The name keeps its '=', so LANG=C replaces LANG=ja but leaves LANGUAGE=en alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(envs, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    envs.push_back(entry);
  };
  for (char** e = environ; *e != nullptr; ++e) set(*e);
  for (const std::string& extra : env) set(extra);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  // These pointers reach into the strings of envs, so they are taken only after its last change.
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
}

TProcess::~TProcess() {
  Terminate();
  std::remove(out_path_.c_str());
  std::remove(err_path_.c_str());
}

std::optional<int> TProcess::Wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  WaitUntil(
      [this] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        // An exit with 2 gives 2; an end by SIGTERM (15) gives 143.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      timeout, std::chrono::milliseconds(5));
  return status_;
}

bool TProcess::Running() {
  // Even a zero timeout checks once, since WaitUntil calls its condition before it looks at the
  // clock.
  return pid_ > 0 && !Wait(std::chrono::milliseconds(0));
}

void TProcess::Terminate() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // A child may catch or ignore SIGTERM, but not SIGKILL; the wait after that reaps it.
  if (!Wait(std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(3));
  }
}

std::string TProcess::Output() const {
  return ReadFile(out_path_);
}
std::string TProcess::Errors() const {
  return ReadFile(err_path_);
}

int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::chrono::milliseconds timeout) {
  TProcess p(argv, env);
  const std::optional<int> code = p.Wait(timeout);
  // After a timeout the result is -1, and p's destructor then ends the child.
  return code ? *code : -1;
}

}  // namespace zb::e2e
