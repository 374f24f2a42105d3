// Presentation of the retained canvas and picture controls at a whole scale,
// repaints, mouse input.
#include "platform/fltk/ClientView.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "platform/forms/Composition.h"
#include "platform/graphics/PixelScale.h"
#include "platform/x11/SharedImage.h"

namespace zb {

namespace {

TShiftState ShiftState(int state) {
  TShiftState s = 0;
  if (state & FL_SHIFT) s |= ssShift;
  if (state & FL_ALT) s |= ssAlt;
  if (state & FL_CTRL) s |= ssCtrl;
  if (state & FL_BUTTON1) s |= ssLeft;
  if (state & FL_BUTTON2) s |= ssMiddle;
  if (state & FL_BUTTON3) s |= ssRight;
  return s;
}

// Buttons beyond the usual three count as the left one: every button presses.
TMouseButton Button(int fltk_button) {
  switch (fltk_button) {
    case FL_MIDDLE_MOUSE:
      return mbMiddle;
    case FL_RIGHT_MOUSE:
      return mbRight;
    default:
      return mbLeft;
  }
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

}  // namespace

TClientView::TClientView(int x, int y, TForm& form, IGameInput& input, int scale)
    : Fl_Widget(x, y, form.ClientWidth() * scale, form.ClientHeight() * scale),
      form_(form),
      input_(input),
      scale_(scale),
      pictures_(PictureControls(form)) {
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form_.Components(i));
    if (control == nullptr || control->GetParentComponent() != &form_) continue;
    controls_.emplace_back(control, control->BoundsRect());
    control->OnStateChange = [this](TControl* c) { ControlChanged(c); };
  }
}

TClientView::~TClientView() {
  for (auto& [control, rect] : controls_) control->OnStateChange = nullptr;
}

void TClientView::Place(int x, int y, int scale) {
  scale_ = scale;
  resize(x, y, form_.ClientWidth() * scale, form_.ClientHeight() * scale);
  redraw();
}

TPoint TClientView::GamePixel(int x, int y) const {
  return TPoint{FloorDiv(x - this->x(), scale_), FloorDiv(y - this->y(), scale_)};
}

void TClientView::ControlChanged(TControl* control) {
  // Showing or hiding uploads the control's rectangle (its picture or the canvas
  // beneath); a move uploads where it was and where it is. Nothing is repainted.
  for (auto& [c, rect] : controls_) {
    if (c != control) continue;
    waiting_.Add(rect);
    rect = control->BoundsRect();
    waiting_.Add(rect);
  }
}

bool TClientView::HasChanges() {
  return !form_.Canvas().Changed().Empty() || !waiting_.Empty();
}

void TClientView::Present() {
  // A repaint the window system asked for goes first and alone, so that the
  // rule runs on the exposed area only.
  if (window() != nullptr && window()->damage()) Fl::flush();
  TChangedArea area = std::move(waiting_);
  waiting_ = TChangedArea{};
  for (const TRect& r : form_.Canvas().Changed().Take()) area.Add(r);
  if (area.Empty()) return;
  TSharedImage* shared = window() != nullptr && window()->shown() ? SharedImage() : nullptr;
  if (shared != nullptr) {
    // Straight to the window: the pixels that changed are put, and the
    // requests leave with the event loop's flush just before it waits.
    const std::vector<TPictureLayer> layers = VisiblePictures(pictures_);
    TChangedArea changed;
    for (const TRect& r : area.Take()) Refresh(r, layers, *shared, changed);
    for (const TRect& r : changed.Take()) Put(*shared, r);
    return;
  }
  presenting_ = area.Take();
  for (const TRect& r : presenting_) {
    const TRect shown = ScaledRect(r, scale_);
    damage(FL_DAMAGE_USER1, x() + shown.Left, y() + shown.Top, shown.Width(), shown.Height());
  }
  Fl::flush();
  presenting_.clear();
}

void TClientView::draw() {
  int cx = 0, cy = 0, cw = 0, ch = 0;
  fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
  // Every game pixel the window wants, even in part, is drawn whole.
  const TRect box = Intersect(GameRectCovering(Bounds(cx - x(), cy - y(), cw, ch), scale_),
                              form_.Surface().BoundsRect());
  if ((damage() & ~FL_DAMAGE_USER1) == 0) {
    for (const TRect& r : presenting_) Upload(Intersect(r, box));
    return;
  }
  // The window system wants `box` drawn anew: the form repaints it by its rule.
  input_.Repaint(box);
  // Whatever else changed meanwhile, outside the box, is uploaded by the next Present.
  for (const TRect& r : form_.Canvas().Changed().Take())
    if (!Inside(r, box)) waiting_.Add(r);
  Upload(box);
  painted_ = true;
}

void TClientView::Refresh(const TRect& area, const std::vector<TPictureLayer>& layers,
                          TSharedImage& shared, TChangedArea& changed) {
  for (const TBlit& b : ComposeArea(area, form_.Surface(), layers)) {
    const TRect to = ScaledRect(Bounds(b.ToX, b.ToY, b.From.Width(), b.From.Height()), scale_);
    const TRect from = RefreshEnlarged(*b.Source, b.From, scale_,
                                       shared.Pixels() + to.Top * shared.Stride() + to.Left,
                                       shared.Stride(), TPixelOrder::RedBlueSwapped);
    // Back from the source's pixels to the client area's.
    changed.Add(Bounds(from.Left - b.From.Left + b.ToX, from.Top - b.From.Top + b.ToY, from.Width(),
                       from.Height()));
  }
}

void TClientView::Put(TSharedImage& shared, const TRect& area) {
  const TRect to = ScaledRect(area, scale_);
  shared.Put(fl_xid(window()), to.Left, to.Top, to.Width(), to.Height(), x() + to.Left,
             y() + to.Top);
}

void TClientView::Upload(const TRect& area) {
  if (area.IsEmpty()) return;
  if (TSharedImage* shared = SharedImage()) {
    // The window lost these pixels: all of them are put, whatever changed.
    TChangedArea changed;
    Refresh(area, VisiblePictures(pictures_), *shared, changed);
    Put(*shared, area);
    return;
  }
  for (const TBlit& b : ComposeArea(area, form_.Surface(), VisiblePictures(pictures_))) {
    const TPixelSurface& s = *b.Source;
    const TRect to = ScaledRect(Bounds(b.ToX, b.ToY, b.From.Width(), b.From.Height()), scale_);
    const uchar* first = reinterpret_cast<const uchar*>(s.Row(b.From.Top) + b.From.Left);
    int stride = s.Width() * 4;
    if (scale_ > 1) {
      Enlarge(s, b.From, scale_, enlarged_);
      first = reinterpret_cast<const uchar*>(enlarged_.data());
      stride = to.Width() * 4;
    }
    fl_draw_image(first, x() + to.Left, y() + to.Top, to.Width(), to.Height(), 4, stride);
  }
}

TSharedImage* TClientView::SharedImage() {
  if (shared_ && (shared_->Width() != w() || shared_->Height() != h())) shared_.reset();
  if (!shared_ && !shared_refused_) {
    shared_ = std::make_unique<TSharedImage>(fl_display, w(), h());
    // Refused once, refused for good: the server will not change its mind.
    shared_refused_ = !shared_->Ready();
  }
  return shared_ && shared_->Ready() ? shared_.get() : nullptr;
}

int TClientView::handle(int event) {
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
    case FL_RELEASE:
      return 1;  // taking FL_ENTER is what brings FL_MOVE
    case FL_MOVE:
    case FL_DRAG: {
      const TPoint p = GamePixel(Fl::event_x(), Fl::event_y());
      PointerMove(ShiftState(Fl::event_state()), p.X, p.Y);
      return 1;
    }
    case FL_PUSH: {
      const TPoint p = GamePixel(Fl::event_x(), Fl::event_y());
      PointerDown(Button(Fl::event_button()), ShiftState(Fl::event_state()), p.X, p.Y);
      return 1;
    }
    default:
      return Fl_Widget::handle(event);
  }
}

}  // namespace zb
