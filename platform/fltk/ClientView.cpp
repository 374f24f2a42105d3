// Presentation of the retained canvas and picture controls, repaints, mouse input.
#include "platform/fltk/ClientView.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "platform/Repaint.h"
#include "platform/fltk/Composition.h"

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

TClientView::TClientView(int x, int y, TForm& form)
    : Fl_Widget(x, y, form.ClientWidth(), form.ClientHeight()), form_(form) {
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
  presenting_ = area.Take();
  for (const TRect& r : presenting_)
    damage(FL_DAMAGE_USER1, x() + r.Left, y() + r.Top, r.Width(), r.Height());
  Fl::flush();
  presenting_.clear();
}

void TClientView::draw() {
  int cx = 0, cy = 0, cw = 0, ch = 0;
  fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
  const TRect box = Bounds(cx - x(), cy - y(), cw, ch);
  if ((damage() & ~FL_DAMAGE_USER1) == 0) {
    for (const TRect& r : presenting_) Upload(Intersect(r, box));
    return;
  }
  // The window system wants `box` drawn anew: the form repaints it by its rule.
  RepaintExposed(form_, box);
  // Whatever else changed meanwhile, outside the box, is uploaded by the next Present.
  for (const TRect& r : form_.Canvas().Changed().Take())
    if (!Inside(r, box)) waiting_.Add(r);
  Upload(box);
  painted_ = true;
}

void TClientView::Upload(const TRect& area) {
  if (area.IsEmpty()) return;
  for (const TBlit& b : ComposeArea(area, form_.Surface(), VisiblePictures(form_))) {
    const TPixelSurface& s = *b.Source;
    const auto* first = reinterpret_cast<const uchar*>(s.Row(b.From.Top) + b.From.Left);
    fl_draw_image(first, x() + b.ToX, y() + b.ToY, b.From.Width(), b.From.Height(), 4,
                  s.Width() * 4);
  }
}

int TClientView::handle(int event) {
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
    case FL_RELEASE:
      return 1;  // taking FL_ENTER is what brings FL_MOVE
    case FL_MOVE:
    case FL_DRAG:
      form_.MouseMove(ShiftState(Fl::event_state()), Fl::event_x() - x(), Fl::event_y() - y());
      return 1;
    case FL_PUSH:
      form_.MouseDown(Button(Fl::event_button()), ShiftState(Fl::event_state()),
                      Fl::event_x() - x(), Fl::event_y() - y());
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

}  // namespace zb
