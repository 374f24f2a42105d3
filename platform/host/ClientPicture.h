// What a window host's client area shows of the form, and the plan that keeps
// it on screen by changed rectangles: the retained canvas with the visible
// picture controls over it, enlarged by a whole scale into an image the host
// keeps (shared memory, a bitmap section) and puts on screen part by part.
// Keeps account of what waits to be shown: the canvas's changed area and the
// rectangles of picture controls shown, hidden or moved. A host that can draw
// on the window itself has the canvas's fills and named pictures repeated
// there, where no picture control lies over them, instead of putting their
// pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/forms/Composition.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GameInput.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasEcho.h"
#include "platform/graphics/PixelScale.h"

namespace zb {

// The host's enlarged image of the client area: game pixel (x, y) is the
// `Scale` by `Scale` square at Pixels + y * Scale * Stride + x * Scale.
struct TEnlargedImage {
  std::uint32_t* Pixels = nullptr;
  std::ptrdiff_t Stride = 0;  // in pixels
  int Scale = 1;
  TPixelOrder Order = TPixelOrder::AsCanvas;
};

class TClientPicture : private ICanvasEcho {
 public:
  // Watches the picture controls placed on `form`, which must outlive this.
  explicit TClientPicture(TForm& form);
  ~TClientPicture() override;
  TClientPicture(const TClientPicture&) = delete;
  TClientPicture& operator=(const TClientPicture&) = delete;

  // Whether anything waits to be shown: the canvas changed, or a picture
  // control was shown, hidden or moved.
  bool HasChanges();
  // Everything that waits (game pixels), taken.
  std::vector<TRect> TakeChanges();
  // Brings `image` up to date over `area` (game pixels), writing only pixels
  // that differ, for the host to put all of `area` on screen; adds the parts
  // whose pixels changed to `changed`.
  void Refresh(const TRect& area, const TEnlargedImage& image, TChangedArea& changed);
  // Brings `image` up to date with everything that waits; returns the game
  // rectangles to put on screen from it: those whose pixels changed, and
  // those the window was drawn otherwise, where the image's old pixels told
  // nothing of what the window shows.
  std::vector<TRect> RefreshChanges(const TEnlargedImage& image);

  // From now on the canvas's fills and named pictures are offered to
  // `window` (null: no longer), which draws them on the window, at the
  // host's scale, where no visible picture control lies over them; what it
  // draws is left out of what waits to be shown.
  void DrawOnWindow(ICanvasEcho* window);
  // The window system wants `box` (game pixels) drawn anew: the form repaints
  // it by its rule through `input`; whatever else changed meanwhile, outside
  // the box, waits for the next presentation. The host then shows the box
  // whole.
  void Repaint(const TRect& box, IGameInput& input);

  // The visible picture controls, bottom first.
  std::vector<TPictureLayer> Layers() const { return VisiblePictures(pictures_); }

 private:
  void ControlChanged(TControl* control);
  void Refresh(const TRect& area, const std::vector<TPictureLayer>& layers,
               const TEnlargedImage& image, TChangedArea& changed);
  // The image holds `area` as shown now: the part of it drawn on the window
  // directly is added to `put`, and if all of that lies inside, it is no
  // longer kept apart.
  void Settle(const TRect& area, TChangedArea& put);
  // Whether a visible picture control lies over any of `part`.
  bool UnderAPicture(const TRect& part) const;
  // Takes note of where the visible picture controls lie.
  void NotePicturesShown();
  bool Fill(const TRect& part, TColor colour) override;
  bool Picture(const TRect& part, int x, int y, const TNamedPicture& picture) override;

  TForm& form_;
  std::vector<std::pair<TControl*, TRect>> controls_;  // each with its last rectangle
  std::vector<const TImage*> pictures_;                // the picture controls among them
  std::vector<TRect> pictures_shown_;                  // the visible ones' rectangles
  TChangedArea waiting_;  // control rectangles and parts deferred by a repaint
  ICanvasEcho* window_ = nullptr;
  // Bounds what the window was drawn directly since the host's image last
  // held it, and may not match the image there: a frame's few drawings add to
  // it a union each, and a refresh puts what of it falls in the refreshed area.
  TRect drawn_on_window_;
};

}  // namespace zb
