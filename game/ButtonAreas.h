// Where the pointer counts as on the Start and Continue pictures, in client
// coordinates, all bounds exclusive. They are fixed numbers, not the pictures'
// rectangles: the Start area starts 11 pixels above its picture and misses its
// lowest 8 rows, and a click counts as Continue up to 100 pixels above the
// Continue picture, over the whole Start area.
#pragma once

namespace zb {

// Start: a click starts afresh, the pointer highlights the picture.
constexpr bool InStartArea(int x, int y) { return 148 < x && x < 352 && 268 < y && y < 312; }
// Continue: the pointer highlights the picture.
constexpr bool InContinueHighlight(int x, int y) {
  return 148 < x && x < 352 && 328 < y && y < 372;
}
// Continue: a click continues.
constexpr bool InContinueClickArea(int x, int y) {
  return 148 < x && x < 352 && 228 < y && y < 372;
}

}  // namespace zb
