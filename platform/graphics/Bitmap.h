// TBitmap: a picture of 24-bit pixels with its own canvas, change notification,
// a transparent colour, and BMP files for loading and saving.
#pragma once

#include <vector>

#include "platform/graphics/Graphic.h"

namespace zb {

// The pixel layout the bitmap is saved in.
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };
using enum TPixelFormat;

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height, TColor fill = clWhite);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  std::string ClassName() const override { return "TBitmap"; }

  const TPixelSurface& Surface() const override { return surface_; }
  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }

  // New size; the pixels become white. Reports a change; the same size again
  // changes nothing.
  void SetSize(int width, int height);
  void SetWidth(int w) { SetSize(w, Height()); }
  void SetHeight(int h) { SetSize(Width(), h); }

  TPixelFormat PixelFormat() const { return pixel_format_; }
  void SetPixelFormat(TPixelFormat f) { pixel_format_ = f; }
  bool Monochrome() const { return pixel_format_ == pf1bit; }
  // The colour table used when saving with 1, 4 or 8 bits per pixel.
  const std::vector<TColor>& Palette() const { return palette_; }
  void SetPalette(std::vector<TColor> p) { palette_ = std::move(p); }

  // The colour set, or else the bottom-left pixel's (white when monochrome).
  TColor TransparentColor() const;
  void SetTransparentColor(TColor c) { transparent_color_ = c; }
  bool TransparentColorSet() const { return transparent_color_ != clDefault; }

  // Copies another bitmap (or any picture's pixels); nothing empties this one.
  void Assign(const TPersistent* source) override;

  // BMP file from the stream's position to its end; reports a change.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  // Takes a whole BMP file held in memory.
  void LoadFromBytes(std::span<const std::uint8_t> bytes);

  // "Data": a 4-byte length N, then N bytes of BMP file (0 for an empty bitmap).
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) const override;

 private:
  TPixelSurface surface_;
  TCanvas canvas_;
  TPixelFormat pixel_format_ = pf24bit;
  std::vector<TColor> palette_;
  TColor transparent_color_ = clDefault;
};

}  // namespace zb
