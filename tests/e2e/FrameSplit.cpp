// zb-frame-split: a library preloaded into zorumi-block or zb-frame-floor by
// scripts/measure-play.sh --split, telling where the window thread's CPU time
// goes while a game is played: into the waits for the next frame (select, the
// call the toolkit sleeps in: going to sleep and being woken), into the sends
// to the X server (writev, the call the X library sends its requests with:
// the copy to the socket and waking the server), or into the rest (the
// program's own work and its other calls). The first SIGUSR2 starts the count,
// the second writes it, as one line of whole numbers, to the file
// ZB_FRAME_SPLIT_OUT names:
//   <thread ns> <select ns> <select calls> <writev ns> <writev calls>
// Only calls made on the thread that loaded the library (the window thread)
// are counted. Each counted call reads the thread's CPU clock twice, which
// adds a little to the rest.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

clockid_t window_clock = CLOCK_THREAD_CPUTIME_ID;
pthread_t window_thread;

std::atomic<std::int64_t> select_ns{0}, select_calls{0}, writev_ns{0}, writev_calls{0};

struct TCount {
  std::int64_t Thread, Select, SelectCalls, Writev, WritevCalls;
};
TCount start;
std::atomic<int> phase{0};  // 0 before the first signal, 1 counting, 2 written

std::int64_t WindowNanoseconds() {
  timespec t{};
  clock_gettime(window_clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

TCount Now() {
  return TCount{WindowNanoseconds(), select_ns.load(), select_calls.load(), writev_ns.load(),
                writev_calls.load()};
}

// Appends `value` in decimal and a separator to `out`, without the C
// library's formatting, which is not safe in a signal handler.
char* Put(char* out, std::int64_t value, char separator) {
  char digits[24];
  int n = 0;
  if (value < 0) value = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) *out++ = digits[--n];
  *out++ = separator;
  return out;
}

void OnSignal(int) {
  if (phase.load() == 0) {
    start = Now();
    phase.store(1);
    return;
  }
  if (phase.load() != 1) return;
  phase.store(2);
  const TCount end = Now();
  char line[160];
  char* p = line;
  p = Put(p, end.Thread - start.Thread, ' ');
  p = Put(p, end.Select - start.Select, ' ');
  p = Put(p, end.SelectCalls - start.SelectCalls, ' ');
  p = Put(p, end.Writev - start.Writev, ' ');
  p = Put(p, end.WritevCalls - start.WritevCalls, '\n');
  const char* path = std::getenv("ZB_FRAME_SPLIT_OUT");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = write(fd, line, static_cast<std::size_t>(p - line));
  (void)written;
  close(fd);
}

__attribute__((constructor)) void Start() {
  window_thread = pthread_self();
  if (pthread_getcpuclockid(window_thread, &window_clock) != 0)
    window_clock = CLOCK_THREAD_CPUTIME_ID;
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR2, &action, nullptr);
}

template <class F>
auto Timed(std::atomic<std::int64_t>& ns, std::atomic<std::int64_t>& calls, F call) {
  if (!pthread_equal(pthread_self(), window_thread)) return call();
  const std::int64_t before = WindowNanoseconds();
  auto result = call();
  ns.fetch_add(WindowNanoseconds() - before, std::memory_order_relaxed);
  calls.fetch_add(1, std::memory_order_relaxed);
  return result;
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int select(int n, fd_set* read, fd_set* write, fd_set* except, timeval* timeout) {
  using TSelect = int (*)(int, fd_set*, fd_set*, fd_set*, timeval*);
  static const TSelect next = Next<TSelect>("select");
  return Timed(select_ns, select_calls, [&] { return next(n, read, write, except, timeout); });
}

extern "C" ssize_t writev(int fd, const iovec* parts, int count) {
  using TWritev = ssize_t (*)(int, const iovec*, int);
  static const TWritev next = Next<TWritev>("writev");
  return Timed(writev_ns, writev_calls, [&] { return next(fd, parts, count); });
}
