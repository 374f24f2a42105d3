// The client area's picture: what waits to be shown, and the enlarged image
// brought up to date by the pixels that differ.
#include "platform/host/ClientPicture.h"

namespace zb {

TClientPicture::TClientPicture(TForm& form) : form_(form), pictures_(PictureControls(form)) {
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form_.Components(i));
    if (control == nullptr || control->GetParentComponent() != &form_) continue;
    controls_.emplace_back(control, control->BoundsRect());
    control->OnStateChange = [this](TControl* c) { ControlChanged(c); };
  }
  NotePicturesShown();
}

void TClientPicture::NotePicturesShown() {
  // Any visible picture control counts, with or without its picture: the
  // composition decides what shows there, through the image.
  pictures_shown_.clear();
  for (const TImage* image : pictures_)
    if (image->Visible()) pictures_shown_.push_back(image->BoundsRect());
}

TClientPicture::~TClientPicture() {
  DrawOnWindow(nullptr);
  for (auto& [control, rect] : controls_) control->OnStateChange = nullptr;
}

void TClientPicture::DrawOnWindow(ICanvasEcho* window) {
  window_ = window;
  form_.Canvas().SetEcho(window != nullptr ? this : nullptr);
}

bool TClientPicture::UnderAPicture(const TRect& part) const {
  for (const TRect& r : pictures_shown_)
    if (!Intersect(r, part).IsEmpty()) return true;
  return false;
}

bool TClientPicture::Fill(const TRect& part, TColor colour) {
  if (window_ == nullptr || UnderAPicture(part) || !window_->Fill(part, colour)) return false;
  drawn_on_window_ = Union(drawn_on_window_, part);
  return true;
}

bool TClientPicture::Picture(const TRect& part, int x, int y, const TNamedPicture& picture) {
  if (window_ == nullptr || UnderAPicture(part) || !window_->Picture(part, x, y, picture))
    return false;
  drawn_on_window_ = Union(drawn_on_window_, part);
  return true;
}

void TClientPicture::Settle(const TRect& area, TChangedArea& put) {
  if (drawn_on_window_.IsEmpty()) return;
  put.Add(Intersect(drawn_on_window_, area));
  if (area.Contains(drawn_on_window_)) drawn_on_window_ = TRect{};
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
  NotePicturesShown();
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
  TChangedArea put_anyway;  // all of the area is put
  Settle(area, put_anyway);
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
  std::vector<TRect> put;
  for (const TRect& r : TakeChanges()) {
    // Each area's puts are kept apart from the others': joined, they could
    // reach pixels drawn on the window that the image does not hold.
    TChangedArea changed;
    Refresh(r, layers, image, changed);
    Settle(r, changed);
    for (const TRect& p : changed.Take()) put.push_back(p);
  }
  return put;
}

void TClientPicture::Repaint(const TRect& box, IGameInput& input) {
  input.Repaint(box);
  for (const TRect& r : form_.Canvas().Changed().Take())
    if (!box.Contains(r)) waiting_.Add(r);
}

}  // namespace zb
