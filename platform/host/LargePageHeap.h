// The heap of the program's main thread grown once, up front, and backed by
// the system's large pages where it offers them. The stored form's pictures,
// sounds and the canvas are some five megabytes made at start: in 4 KB pages
// that is over a thousand page faults, which on a virtual machine cost more
// than decoding them does.
#pragma once

#include <cstddef>

namespace zb {

// Grows the heap by `bytes`, asks for large pages over the part of it that
// fills whole ones, and keeps blocks up to that size on the heap (not in
// mappings of their own) and freed memory in it, so that what the program
// makes at start lands there. Returns whether large pages were asked for; does
// nothing and returns false for fewer bytes than two large pages or more than
// 16 MB (the most the allocator keeps on its heap by this setting), and where
// the allocator is not the C library's own (a sanitizer's). Elsewhere than
// glibc on Linux it does nothing.
bool ReserveHeapInLargePages(std::size_t bytes);

}  // namespace zb
