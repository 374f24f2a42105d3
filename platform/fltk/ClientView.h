// The window's client area: shows the form's retained canvas with the visible
// picture controls over it, enlarged by a whole scale, has the X server draw
// the canvas's fills and named pictures itself and uploads only the rest that
// changed (through shared memory where the server offers it), answers the
// window system's repaint requests through the form's repaint rule, and
// passes mouse moves and presses to the form in game pixels.
#pragma once

#include <FL/Fl_Widget.H>

#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/Composition.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GameInput.h"
#include "platform/graphics/Canvas.h"
#include "platform/host/ClientPicture.h"
#include "platform/x11/SharedImage.h"
#include "platform/x11/WindowDrawing.h"

namespace zb {

class TClientView : public Fl_Widget {
 public:
  // A view of the form's whole client area with its top-left at (x, y) of the
  // window, each game pixel `scale` by `scale` window pixels.
  // The pointer and the repaints reach the game through `input`.
  TClientView(int x, int y, TForm& form, IGameInput& input, int scale = 1);
  ~TClientView() override;
  TClientView(const TClientView&) = delete;
  TClientView& operator=(const TClientView&) = delete;

  // Moves the view to (x, y) of the window at a new scale; all of it is drawn anew.
  void Place(int x, int y, int scale);
  int Scale() const { return scale_; }

  // Uploads what waits. Through shared memory the requests wait in Xlib's
  // buffer for the event loop's flush before it sleeps; otherwise they are
  // flushed at once.
  void Present();
  // Whether the window system has had the client area drawn once.
  bool Painted() const { return painted_; }

  // The doors through which the pointer reaches the form, in game pixels
  // (the mouse's, and the gamepad's pointing at the picture buttons).
  void PointerMove(TShiftState shift, int x, int y) { input_.MouseMove(shift, x, y); }
  void PointerDown(TMouseButton button, TShiftState shift, int x, int y) {
    input_.MouseDown(button, shift, x, y);
  }

  void draw() override;
  int handle(int event) override;

 private:
  // Draws `area` (game pixels) from the canvas and the visible pictures.
  void Upload(const TRect& area);
  // The shared image as the client picture brings it up to date.
  TEnlargedImage Image(TSharedImage& shared) const;
  // Puts `area` (game pixels) of the shared image on the window.
  void Put(TSharedImage& shared, const TRect& area);
  // The shared-memory image the view is shown from, the view's size; null
  // where the server does not offer one (the pixels then go through FLTK).
  TSharedImage* SharedImage();
  // Has the canvas's fills and named pictures drawn on the window by the X
  // server, once the window is shown, at the view's place and scale.
  void DrawOnWindow();
  // The game pixel under the window position (x, y), also outside the view.
  TPoint GamePixel(int x, int y) const;

  TForm& form_;
  IGameInput& input_;
  int scale_;
  TClientPicture picture_;         // what waits to be shown, and how
  std::vector<TRect> presenting_;  // what Present asked FLTK to draw
  std::vector<TColor> enlarged_;   // a part being uploaded, enlarged
  std::unique_ptr<TSharedImage> shared_;
  std::unique_ptr<TWindowDrawing> drawing_;  // null until shown, and after a move
  bool shared_refused_ = false;
  bool painted_ = false;
};

}  // namespace zb
