// The heap reserved at start in large pages: what the program makes next lands
// in the reserved part, without the heap growing or mapping blocks of its own.
#include "platform/host/LargePageHeap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace zb {
namespace {

std::uintptr_t HeapEnd() {
  return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZB_TEST_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZB_TEST_SANITIZED_HEAP 1
#endif

// Whether this machine's C library and kernel offer what the reservation
// needs: glibc's own allocator (not a sanitizer's) and transparent huge pages
// that a program may ask for.
bool LargePagesOffered() {
#if defined(ZB_TEST_SANITIZED_HEAP) || !defined(__GLIBC__)
  return false;
#else
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  return std::getline(setting, modes) && modes.find("[never]") == std::string::npos;
#endif
}

TEST(LargePageHeapTest, LaterBlocksComeFromTheReservedHeap) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  // Sizes without two whole large pages in them, or beyond what the
  // allocator keeps on its heap, are refused and change nothing.
  const std::uintptr_t unchanged = HeapEnd();
  EXPECT_FALSE(ReserveHeapInLargePages(kMegabyte));
  EXPECT_FALSE(ReserveHeapInLargePages(64 * kMegabyte));
  EXPECT_EQ(HeapEnd(), unchanged);

  if (!LargePagesOffered())
    GTEST_SKIP() << "no large pages here, or the allocator is not the C library's";
  const std::uintptr_t before = HeapEnd();
  EXPECT_TRUE(ReserveHeapInLargePages(8 * kMegabyte));
  const std::uintptr_t after = HeapEnd();
  EXPECT_GE(after - before, 6 * kMegabyte);

  // A picture's worth, which the allocator would otherwise map on its own,
  // ends in the reserved part (it may begin in the free space the heap had
  // before); freed, the heap keeps it for the next.
  void* picture = std::malloc(kMegabyte);
  ASSERT_NE(picture, nullptr);
  const auto at = reinterpret_cast<std::uintptr_t>(picture);
  EXPECT_GT(at + kMegabyte, before);
  EXPECT_LE(at + kMegabyte, after);
  std::free(picture);
  EXPECT_EQ(HeapEnd(), after);
}

}  // namespace
}  // namespace zb
