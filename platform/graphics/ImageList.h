// TImageList: a list of equal-sized pictures, drawn one at a time at a corner,
// through their masks when the list is masked, opaque otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/OpaqueRuns.h"

namespace zb {

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner);
  ~TImageList() override;
  std::string ClassName() const override { return "TImageList"; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new picture size empties the list. Sizes below 1 are ignored.
  void SetWidth(int w);
  void SetHeight(int h);
  bool Masked() const { return masked_; }
  void SetMasked(bool m) { masked_ = m; }
  // Pictures the stored sheets grow by.
  int AllocBy() const { return alloc_by_; }
  void SetAllocBy(int n) {
    if (n > 0) alloc_by_ = n;
  }
  TColor BkColor() const { return bk_color_; }
  void SetBkColor(TColor c) { bk_color_ = c; }

  int Count() const { return static_cast<int>(opaque_.size() / PictureSize()); }

  // Draws picture `index` with its top-left corner at (x, y); an index outside
  // 0 .. Count() - 1 draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

  // Appends the pictures cut from `image` (Width() pixels each, left to right);
  // where `mask` is given, its white pixels are transparent, its black ones
  // opaque, else every pixel is opaque. Returns the index of the first picture
  // added, or -1 when `image` is narrower or shorter than one picture.
  int Add(const TBitmap& image, const TBitmap* mask);
  // Appends one picture from raw rows: Width() x Height() colours and opacity
  // bytes (non-zero = opaque).
  void AddPicture(const std::vector<TColor>& colour, const std::vector<std::uint8_t>& opaque);
  void Clear();

  // Picture `index`'s pixels, row by row; index must be within 0 .. Count() - 1.
  const TColor* PictureColour(int index) const {
    return colour_.data() + static_cast<std::size_t>(index) * PictureSize();
  }
  const std::uint8_t* PictureOpaque(int index) const {
    return opaque_.data() + static_cast<std::size_t>(index) * PictureSize();
  }

  // What the last image-list stream read said of its sheets (Count -1: none
  // read), so that an unchanged list is written back with the same header.
  struct TSheetInfo {
    int Capacity = 0;
    int Count = -1;
    std::uint16_t Flags = 0;
  };
  const TSheetInfo& SheetInfo() const { return sheet_info_; }
  void SetSheetInfo(const TSheetInfo& info) { sheet_info_ = info; }

  // Published properties are stored only where they differ from their defaults.
  bool AllocByStored() const { return alloc_by_ != 4; }
  bool BkColorStored() const { return bk_color_ != clNone; }
  bool HeightStored() const { return height_ != 16; }
  bool WidthStored() const { return width_ != 16; }
  bool MaskedStored() const { return !masked_; }
  const TPropList& Properties() const override;
  // "Bitmap": the list's pictures as an image-list stream.
  void DefineProperties(TFiler& filer) override;

 private:
  std::size_t PictureSize() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }

  int width_ = 16;
  int height_ = 16;
  bool masked_ = true;
  int alloc_by_ = 4;
  TColor bk_color_ = clNone;
  std::vector<TColor> colour_;
  std::vector<std::uint8_t> opaque_;
  std::vector<bool> all_opaque_;   // per picture: no transparent pixel
  std::vector<TOpaqueRuns> runs_;  // per picture with a clear pixel: its opaque runs
  // Names the pictures' pixels as they are now, for the canvas to know them
  // again; taken anew whenever the list changes.
  std::uint64_t content_ = NewPictureContent();
  TSheetInfo sheet_info_;
};

}  // namespace zb
