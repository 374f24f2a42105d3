// TJPEGImage: a JPEG picture (baseline or progressive), decoded with libjpeg from
// memory; keeps the file's bytes so it is stored again exactly as read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Graphic.h"

namespace zb {

// Limits that keep a hostile file from asking for unbounded memory.
constexpr int kMaxJpegSide = 8192;
constexpr long long kMaxJpegPixels = 16LL * 1024 * 1024;

class TJPEGImage : public TGraphic {
 public:
  std::string ClassName() const override { return "TJPEGImage"; }

  const TPixelSurface& Surface() const override { return surface_; }
  bool Progressive() const { return progressive_; }
  int Components() const { return components_; }
  // The JPEG file as read.
  const std::vector<std::uint8_t>& FileBytes() const { return file_; }

  // Decodes a whole JPEG file; raises EInvalidGraphic for a corrupt, truncated
  // or oversized one and keeps the previous picture then.
  void LoadFromBytes(std::span<const std::uint8_t> file);
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // "Data": a 4-byte length, then the JPEG file (length 0: an empty picture).
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) const override;

  void Assign(const TPersistent* source) override;

 private:
  std::vector<std::uint8_t> file_;
  TPixelSurface surface_;
  bool progressive_ = false;
  int components_ = 0;
};

}  // namespace zb
