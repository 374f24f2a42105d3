// The bitmap strip: frame geometry kept by its setters, frames drawn opaquely
// under the canvas copy mode or transparently around the key colour.
#include "media/BitmapList.h"

#include <climits>

#include "platform/graphics/Properties.h"

namespace zb {

TBitmapList::TBitmapList(TComponent* owner) : TComponent(owner), bitmap_(new TBitmap) {
  bitmap_->OnChange = TNotifyEvent("BitmapChanged", [this](TObject* s) { BitmapChanged(s); });
  num_images_ = 1;
  transparent_ = false;
  width_ = 0;
}

TBitmapList::~TBitmapList() {
  delete bitmap_;
}

void TBitmapList::BitmapChanged(TObject* sender) {
  (void)sender;
  num_images_ = 1;
  width_ = bitmap_->Empty() ? 0 : bitmap_->Width();
  OnChange(this);
}

void TBitmapList::SetNumImages(int value) {
  if (bitmap_->Empty() || value == num_images_ || value <= 0 || value > bitmap_->Width()) return;
  num_images_ = value;
  width_ = bitmap_->Width() / value;
}

void TBitmapList::SetWidth(int value) {
  if (bitmap_->Empty() || value == width_ || value <= 0 || value > bitmap_->Width()) return;
  width_ = value;
  num_images_ = bitmap_->Width() / value;
}

void TBitmapList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (bitmap_->Empty()) throw EInvalidOperation("TBitmapList: Empty");
  if (index >= num_images_) throw EInvalidOperation("TBitmapList: Invalid Index");
  // The transparent path leaves the brush clear, whatever it then draws.
  if (transparent_) canvas.Brush().SetStyle(bsClear);
  if (index < 0) return;  // left of the strip: nothing to draw
  const int height = bitmap_->Height();
  // A frame whose far edge lies past the int range is off every canvas.
  if (x > INT_MAX - width_ || y > INT_MAX - height) return;
  const TRect src{index * width_, 0, (index + 1) * width_, height};
  const TRect dest{x, y, x + width_, y + height};
  if (transparent_)
    canvas.BrushCopy(dest, *bitmap_, src, bitmap_->TransparentColor());
  else
    canvas.CopyRect(dest, bitmap_->Canvas(), src);
}

const TPropList& TBitmapList::Properties() const {
  static const TPropList kProps = Inherit(
      TComponent::Properties(),
      {
          ObjectProperty<TBitmapList, TBitmap>(
              "Bitmap", static_cast<TBitmap* (TBitmapList::*)()>(&TBitmapList::Bitmap)),
          // Height is read only and never stored.
          IntegerProperty<TBitmapList>("NumImages", &TBitmapList::NumImages,
                                       &TBitmapList::SetNumImages),
          BooleanProperty<TBitmapList>("Transparent", &TBitmapList::Transparent,
                                       &TBitmapList::SetTransparent),
          IntegerProperty<TBitmapList>("Width", &TBitmapList::Width, &TBitmapList::SetWidth),
          EventProperty<TBitmapList>("OnChange", &TBitmapList::OnChange),
      });
  return kProps;
}

}  // namespace zb
