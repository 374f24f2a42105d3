// The heap grown once in transparent huge pages (glibc's allocator on Linux).
#include "platform/host/LargePageHeap.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace zb {

#if defined(__linux__) && defined(__GLIBC__)

bool ReserveHeapInLargePages(std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (bytes < 2 * kLargePage || bytes > (std::size_t{16} << 20)) return false;
  const int size = static_cast<int>(bytes);
  // A sanitizer's allocator answers 0 to every setting: then nothing here
  // concerns the heap it uses.
  if (mallopt(M_MMAP_THRESHOLD, size) == 0) return false;
  mallopt(M_TRIM_THRESHOLD, 2 * size);
  // One block just under the threshold makes the heap grow by it at once;
  // freed, it stays the heap's free top for what comes next.
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* block = std::malloc(bytes - kLargePage / 2);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(block);
  const std::uintptr_t begin = (before + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = after & ~(kLargePage - 1);
  if (block == nullptr || end <= begin) return false;
  return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
}

#else

bool ReserveHeapInLargePages(std::size_t) {
  return false;
}

#endif

}  // namespace zb
