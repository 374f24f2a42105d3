// TBitmapList: a component owning one bitmap that it treats as a horizontal
// strip of equal-width frames, drawing one frame at a time onto a canvas.
#pragma once

#include "platform/components/Classes.h"
#include "platform/graphics/Bitmap.h"

namespace zb {

class TBitmapList : public TComponent {
 public:
  explicit TBitmapList(TComponent* owner);
  ~TBitmapList() override;
  std::string ClassName() const override { return "TBitmapList"; }

  TBitmap* Bitmap() { return bitmap_; }
  const TBitmap* Bitmap() const { return bitmap_; }
  // Copies `value` into the owned bitmap (nothing empties it).
  void SetBitmap(const TBitmap* value) { bitmap_->Assign(value); }
  int Height() const { return bitmap_->Height(); }
  int NumImages() const { return num_images_; }
  void SetNumImages(int value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  int Width() const { return width_; }
  void SetWidth(int value);
  TNotifyEvent OnChange;

  // Draws frame `index` with its top-left corner at (x, y). Raises
  // EInvalidOperation "TBitmapList: Empty" for an empty bitmap and
  // "TBitmapList: Invalid Index" for an index not below NumImages(); a negative
  // index draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

  const TPropList& Properties() const override;

 private:
  void BitmapChanged(TObject* sender);

  TBitmap* bitmap_;
  int num_images_ = 1;
  bool transparent_ = false;
  int width_ = 0;
};

}  // namespace zb
