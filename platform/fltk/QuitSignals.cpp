// A self-pipe watched by FLTK: the handler only writes the signal's number.
#include "platform/fltk/QuitSignals.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>

namespace zb {

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

int g_pipe[2] = {-1, -1};
// Keeps the number after the pipe is drained, for Caught and DieOfCaughtSignal; a later signal
// overwrites an earlier one.
std::atomic<int> g_caught{0};

extern "C" void OnQuitSignal(int signal) {
  // Stored before the write, so that Caught already answers when the event loop wakes on the pipe.
  g_caught.store(signal);
  const auto byte = static_cast<std::uint8_t>(signal);
  const ssize_t written = write(g_pipe[1], &byte, 1);  // async-signal-safe
  (void)written;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> close) : close_(std::move(close)) {
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their own way
  Fl::add_fd(g_pipe[0], FL_READ, &TQuitSignals::Readable, this);
  for (const int signal : kQuitSignals) Handle(signal, OnQuitSignal);
}

TQuitSignals::~TQuitSignals() {
  // The handlers go first, because OnQuitSignal writes to the pipe that is closed below.
  for (const int signal : kQuitSignals) Handle(signal, SIG_DFL);
  if (g_pipe[0] < 0) return;
  Fl::remove_fd(g_pipe[0]);
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void TQuitSignals::Readable(int fd, void* self) {
  std::uint8_t bytes[16];
  // Drains the pipe until the non-blocking read fails, so signals waiting together make one close_
  // call; a blocking read would hang the event loop here.
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  static_cast<TQuitSignals*>(self)->close_();
}

int TQuitSignals::Caught() const {
  return g_caught.load();
}

void TQuitSignals::DieOfCaughtSignal() {
  const int signal = g_caught.load();
  if (signal == 0) return;
  // With OnQuitSignal still installed, raise would only run that handler and return.
  Handle(signal, SIG_DFL);
  raise(signal);
}

}  // namespace zb
