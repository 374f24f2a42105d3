// Pictures of the window for the replay's screenshot: the canvas with the
// visible picture controls over it. The PNG and PPM writers come with it.
#pragma once

#include "platform/forms/Forms.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PngFile.h"

namespace zb {

// What the window shows: its client canvas, with each visible picture
// control's picture drawn over its rectangle.
TPixelSurface ComposeWindow(const TForm& form);

}  // namespace zb
