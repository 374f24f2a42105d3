// The image-list stream: a 28-byte header ("IL"), a 32-bit colour sheet as a BMP
// file and, for masked lists, a 1-bit mask sheet, four pictures to a sheet row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zb {

class TImageList;

// Replaces the list's size, mask flag and pictures with those of the stream;
// raises EInvalidGraphic naming what is wrong. Bytes after the sheets are ignored.
void ReadImageListStream(TImageList& list, std::span<const std::uint8_t> bytes);

// The list as an image-list stream.
std::vector<std::uint8_t> WriteImageListStream(const TImageList& list);

}  // namespace zb
