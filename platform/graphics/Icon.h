// TIcon: the window icon, an ICO file with one image; keeps the file's bytes so it
// is stored again exactly as read, and its pixels for the window system.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Graphic.h"

namespace zb {

// The largest side of an icon image.
constexpr int kMaxIconSide = 256;

class TIcon : public TGraphic {
 public:
  std::string ClassName() const override { return "TIcon"; }

  const TPixelSurface& Surface() const override { return surface_; }
  // Opacity of each pixel, row by row from the top: 0 transparent, else opaque
  // (255 from the mask, the alpha itself for a 32-bit image that has one).
  const std::vector<std::uint8_t>& Opaque() const { return opaque_; }
  const std::vector<std::uint8_t>& FileBytes() const { return file_; }

  // Reads a whole ICO file and takes its 32 x 32 image, else its first; the
  // image must be BMP-style (1, 4, 8, 24 or 32 bits and an AND mask; PNG images
  // are refused). Raises EInvalidGraphic for a malformed file and keeps the
  // previous icon then.
  void LoadFromBytes(std::span<const std::uint8_t> file);
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // "Data": the ICO file itself, with no length of its own (none: no icon).
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) const override;

  void Assign(const TPersistent* source) override;

 private:
  std::vector<std::uint8_t> file_;
  TPixelSurface surface_;
  std::vector<std::uint8_t> opaque_;
};

}  // namespace zb
