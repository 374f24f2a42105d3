// What the window shows over a part of the client area: the retained canvas,
// with the visible picture controls' pictures over it. Pure bookkeeping, so the
// upload plan can be checked without a display.
#pragma once

#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Canvas.h"

namespace zb {

// A visible picture control: its rectangle and the picture drawn at its top-left.
struct TPictureLayer {
  TRect Bounds;
  const TPixelSurface* Pixels = nullptr;
};

// Copy `From` of `Source` to (`ToX`, `ToY`) of the client area.
struct TBlit {
  const TPixelSurface* Source = nullptr;
  TRect From;
  int ToX = 0;
  int ToY = 0;
};

// The picture controls placed on `form`, bottom first: those VisiblePictures
// looks at, for a caller that asks every frame to find once.
std::vector<const TImage*> PictureControls(const TForm& form);

// Of `controls`, those visible and holding a picture, in the same order.
std::vector<TPictureLayer> VisiblePictures(const std::vector<const TImage*>& controls);
// The visible picture controls placed on `form` that hold a picture, bottom first.
std::vector<TPictureLayer> VisiblePictures(const TForm& form);

// The copies that show `area` of the client area: each pixel once, from the
// topmost layer whose picture covers it, else from the canvas. Nothing outside
// the canvas or a picture is read.
std::vector<TBlit> ComposeArea(const TRect& area, const TPixelSurface& canvas,
                               const std::vector<TPictureLayer>& layers);

}  // namespace zb
