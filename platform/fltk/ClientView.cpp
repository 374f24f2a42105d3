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

}  // namespace

TClientView::TClientView(int x, int y, TForm& form, IGameInput& input, int scale)
    : Fl_Widget(x, y, form.ClientWidth() * scale, form.ClientHeight() * scale),
      form_(form),
      input_(input),
      scale_(scale),
      picture_(form) {}

TClientView::~TClientView() {
  picture_.DrawOnWindow(nullptr);
}

void TClientView::Place(int x, int y, int scale) {
  // What is drawn on the window from now on is drawn at the new place.
  picture_.DrawOnWindow(nullptr);
  drawing_.reset();
  scale_ = scale;
  resize(x, y, form_.ClientWidth() * scale, form_.ClientHeight() * scale);
  redraw();
}

TPoint TClientView::GamePixel(int x, int y) const {
  return TPoint{FloorDiv(x - this->x(), scale_), FloorDiv(y - this->y(), scale_)};
}

void TClientView::Present() {
  // A repaint the window system asked for goes first and alone, so that the
  // rule runs on the exposed area only.
  if (window() != nullptr && window()->damage()) Fl::flush();
  DrawOnWindow();
  if (!picture_.HasChanges()) return;
  TSharedImage* shared = window() != nullptr && window()->shown() ? SharedImage() : nullptr;
  if (shared != nullptr) {
    // Straight to the window: the pixels that changed are put, and the
    // requests leave with the event loop's flush just before it waits.
    for (const TRect& r : picture_.RefreshChanges(Image(*shared))) Put(*shared, r);
    return;
  }
  presenting_ = picture_.TakeChanges();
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
  picture_.Repaint(box, input_);
  Upload(box);
  painted_ = true;
}

void TClientView::DrawOnWindow() {
  if (drawing_ || window() == nullptr || !window()->shown()) return;
  drawing_ = std::make_unique<TWindowDrawing>(fl_display, fl_xid(window()), x(), y(), scale_);
  picture_.DrawOnWindow(drawing_->Ready() ? drawing_.get() : nullptr);
}

TEnlargedImage TClientView::Image(TSharedImage& shared) const {
  return TEnlargedImage{shared.Pixels(), shared.Stride(), scale_, TPixelOrder::RedBlueSwapped};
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
    picture_.Refresh(area, Image(*shared), changed);
    Put(*shared, area);
    return;
  }
  for (const TBlit& b : ComposeArea(area, form_.Surface(), picture_.Layers())) {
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
