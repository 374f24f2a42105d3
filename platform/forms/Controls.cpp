// Controls: bounds, visibility and enabled state reported to the host, and the
// picture control's published properties.
#include "platform/forms/Controls.h"

#include "platform/graphics/Properties.h"

namespace zb {

void TControl::SetBounds(int left, int top, int width, int height) {
  // The four single setters come through here too: repeating the present bounds stays silent, and
  // a move with a resize makes one OnStateChange call.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  // A negative size is stored as 0: SetWidth(-5) on a control 40 wide leaves it 0 wide.
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  StateChanged();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // Stored before the callback, so that a host asking Visible() inside it gets the new value.
  visible_ = v;
  StateChanged();
}

void TControl::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  StateChanged();
}

const TPropList& TControl::Properties() const {
  static const TPropList kProps =
      Inherit(TComponent::Properties(),
              {
                  IntegerProperty<TControl>("Left", &TControl::Left, &TControl::SetLeft),
                  IntegerProperty<TControl>("Top", &TControl::Top, &TControl::SetTop),
                  IntegerProperty<TControl>("Width", &TControl::Width, &TControl::SetWidth),
                  IntegerProperty<TControl>("Height", &TControl::Height, &TControl::SetHeight),
              });
  return kProps;
}

TImage::TImage(TComponent* owner) : TControl(owner) {}

const TPropList& TImage::Properties() const {
  // Built on the first call and shared by all pictures. The Stored tests hold only for a disabled
  // or hidden control, since both states start out true. The cast picks the non-const overload of
  // Picture.
  static const TPropList kProps =
      Inherit(TControl::Properties(),
              {
                  BooleanProperty<TControl>("Enabled", &TControl::Enabled, &TControl::SetEnabled,
                                            &TControl::EnabledStored),
                  ObjectProperty<TImage, TPicture>(
                      "Picture", static_cast<TPicture* (TImage::*)()>(&TImage::Picture)),
                  BooleanProperty<TControl>("Visible", &TControl::Visible, &TControl::SetVisible,
                                            &TControl::VisibleStored),
              });
  return kProps;
}

}  // namespace zb
