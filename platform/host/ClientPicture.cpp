// The client area's picture: what waits to be shown, and the enlarged image
// brought up to date by the pixels that differ.
#include "platform/host/ClientPicture.h"

namespace zb {

namespace {

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

}  // namespace

TClientPicture::TClientPicture(TForm& form) : form_(form), pictures_(PictureControls(form)) {
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form_.Components(i));
    if (control == nullptr || control->GetParentComponent() != &form_) continue;
    controls_.emplace_back(control, control->BoundsRect());
    control->OnStateChange = [this](TControl* c) { ControlChanged(c); };
  }
}

TClientPicture::~TClientPicture() {
  for (auto& [control, rect] : controls_) control->OnStateChange = nullptr;
}

void TClientPicture::ControlChanged(TControl* control) {
  // Showing or hiding shows the control's rectangle anew (its picture or the
  // canvas beneath); a move, where it was and where it is. Nothing is repainted.
  for (auto& [c, rect] : controls_) {
    if (c != control) continue;
    waiting_.Add(rect);
    rect = control->BoundsRect();
    waiting_.Add(rect);
  }
}

bool TClientPicture::HasChanges() {
  return !form_.Canvas().Changed().Empty() || !waiting_.Empty();
}

std::vector<TRect> TClientPicture::TakeChanges() {
  TChangedArea area = std::move(waiting_);
  waiting_ = TChangedArea{};
  for (const TRect& r : form_.Canvas().Changed().Take()) area.Add(r);
  return area.Take();
}

void TClientPicture::Refresh(const TRect& area, const TEnlargedImage& image,
                             TChangedArea& changed) {
  Refresh(area, Layers(), image, changed);
}

void TClientPicture::Refresh(const TRect& area, const std::vector<TPictureLayer>& layers,
                             const TEnlargedImage& image, TChangedArea& changed) {
  for (const TBlit& b : ComposeArea(area, form_.Surface(), layers)) {
    const TRect to = ScaledRect(Bounds(b.ToX, b.ToY, b.From.Width(), b.From.Height()), image.Scale);
    const TRect from =
        RefreshEnlarged(*b.Source, b.From, image.Scale,
                        image.Pixels + to.Top * image.Stride + to.Left, image.Stride, image.Order);
    // Back from the source's pixels to the client area's.
    changed.Add(Bounds(from.Left - b.From.Left + b.ToX, from.Top - b.From.Top + b.ToY, from.Width(),
                       from.Height()));
  }
}

std::vector<TRect> TClientPicture::RefreshChanges(const TEnlargedImage& image) {
  const std::vector<TPictureLayer> layers = Layers();
  TChangedArea changed;
  for (const TRect& r : TakeChanges()) Refresh(r, layers, image, changed);
  return changed.Take();
}

void TClientPicture::Repaint(const TRect& box, IGameInput& input) {
  input.Repaint(box);
  for (const TRect& r : form_.Canvas().Changed().Take())
    if (!Inside(r, box)) waiting_.Add(r);
}

}  // namespace zb
