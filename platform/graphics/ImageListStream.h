// The image-list stream: a 28-byte header ("IL"), a 32-bit colour sheet as a BMP
// file and, for masked lists, a 1-bit mask sheet, four pictures to a sheet row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zb {

class TImageList;

// The most pixels the sheets of one list may hold (as its capacity asks for
// them), checked on the header before any sheet is decoded.
constexpr long long kMaxImageListPixels = 16LL * 1024 * 1024;

// Replaces the list's size, mask flag, background colour, growth step and
// pictures with those of the stream; raises EInvalidGraphic naming what is wrong
// and leaves the list as it was then. The inner BMP headers' file sizes are not
// used (the sheets' extents come from their information headers); a sheet may be
// of any BMP depth; a mask pixel that is not black is transparent. Bytes after
// the sheets are ignored.
void ReadImageListStream(TImageList& list, std::span<const std::uint8_t> bytes);

// The list as an image-list stream: the colour sheet 32 bits per pixel with
// transparent pixels black, the mask sheet 1 bit per pixel (1 transparent), the
// inner file headers' size fields holding only the header sizes (54 and 62), and
// 22 zero bytes after the mask sheet. Capacity: the one read when the count is
// still the one read, else the count rounded up to the growth step, plus one.
// Raises EInvalidGraphic when the sheets would be too large to read back.
std::vector<std::uint8_t> WriteImageListStream(const TImageList& list);

}  // namespace zb
