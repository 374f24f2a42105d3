// The window's client area: shows the form's retained canvas with the visible
// picture controls over it, uploads only what changed, answers the window
// system's repaint requests through the form's repaint rule, and passes mouse
// moves and presses to the form in client coordinates.
#pragma once

#include <FL/Fl_Widget.H>

#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

namespace zb {

class TClientView : public Fl_Widget {
 public:
  // A view of the form's whole client area with its top-left at (x, y) of the window.
  TClientView(int x, int y, TForm& form);
  ~TClientView() override;
  TClientView(const TClientView&) = delete;
  TClientView& operator=(const TClientView&) = delete;

  // Whether anything waits to be uploaded: the canvas changed, or a picture
  // control was shown, hidden or moved.
  bool HasChanges();
  // Uploads what waits and flushes it to the screen at once.
  void Present();
  // Whether the window system has had the client area drawn once.
  bool Painted() const { return painted_; }

  void draw() override;
  int handle(int event) override;

 private:
  void ControlChanged(TControl* control);
  // Draws `area` (client coordinates) from the canvas and the visible pictures.
  void Upload(const TRect& area);

  TForm& form_;
  std::vector<std::pair<TControl*, TRect>> controls_;  // each with its last rectangle
  TChangedArea waiting_;           // control rectangles and parts deferred by a repaint
  std::vector<TRect> presenting_;  // what Present asked FLTK to draw
  bool painted_ = false;
};

}  // namespace zb
