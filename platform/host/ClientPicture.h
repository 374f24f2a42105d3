// What a window host's client area shows of the form, and the plan that keeps
// it on screen by changed rectangles: the retained canvas with the visible
// picture controls over it, enlarged by a whole scale into an image the host
// keeps (shared memory, a bitmap section) and puts on screen part by part.
// Keeps account of what waits to be shown: the canvas's changed area and the
// rectangles of picture controls shown, hidden or moved.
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

class TClientPicture {
 public:
  // Watches the picture controls placed on `form`, which must outlive this.
  explicit TClientPicture(TForm& form);
  ~TClientPicture();
  TClientPicture(const TClientPicture&) = delete;
  TClientPicture& operator=(const TClientPicture&) = delete;

  // Whether anything waits to be shown: the canvas changed, or a picture
  // control was shown, hidden or moved.
  bool HasChanges();
  // Everything that waits (game pixels), taken.
  std::vector<TRect> TakeChanges();
  // Brings `image` up to date over `area` (game pixels), writing only pixels
  // that differ, and adds the parts whose pixels changed to `changed`.
  void Refresh(const TRect& area, const TEnlargedImage& image, TChangedArea& changed);
  // Brings `image` up to date with everything that waits; returns the game
  // rectangles whose pixels changed, for the host to put on screen.
  std::vector<TRect> RefreshChanges(const TEnlargedImage& image);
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

  TForm& form_;
  std::vector<std::pair<TControl*, TRect>> controls_;  // each with its last rectangle
  std::vector<const TImage*> pictures_;                // the picture controls among them
  TChangedArea waiting_;  // control rectangles and parts deferred by a repaint
};

}  // namespace zb
