// The replay's screenshot: the window's canvas with its visible picture
// controls drawn over it.
#include "replay/WindowPicture.h"

#include "platform/forms/Controls.h"
#include "platform/graphics/Graphic.h"

namespace zb {

TPixelSurface ComposeWindow(const TForm& form) {
  TPixelSurface out = form.Surface();
  TCanvas canvas(out);
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto* image = dynamic_cast<const TImage*>(form.Components(i));
    if (image == nullptr || !image->Visible() || image->GetParentComponent() != &form) continue;
    const TGraphic* graphic = image->Picture()->Graphic();
    if (graphic == nullptr || graphic->Empty()) continue;
    const TPixelSurface& picture = graphic->Surface();
    // The picture sits at the control's corner and is cut to its rectangle.
    canvas.SetClipRect(image->BoundsRect());
    canvas.DrawPicture(image->Left(), image->Top(), picture.Data(), picture.Width(),
                       picture.Height(), picture.Width());
  }
  return out;
}

}  // namespace zb
