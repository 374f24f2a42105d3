// The upload plan for a part of the client area: picture controls over the canvas.
#include "platform/forms/Composition.h"

#include "platform/forms/Repaint.h"

namespace zb {

std::vector<const TImage*> PictureControls(const TForm& form) {
  std::vector<const TImage*> controls;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto* image = dynamic_cast<const TImage*>(form.Components(i));
    if (image != nullptr && image->GetParentComponent() == &form) controls.push_back(image);
  }
  return controls;
}

std::vector<TPictureLayer> VisiblePictures(const std::vector<const TImage*>& controls) {
  std::vector<TPictureLayer> layers;
  for (const TImage* image : controls) {
    if (!image->Visible()) continue;
    const TGraphic* graphic = image->Picture()->Graphic();
    if (graphic == nullptr || graphic->Surface().Empty()) continue;
    layers.push_back(TPictureLayer{image->BoundsRect(), &graphic->Surface()});
  }
  return layers;
}

std::vector<TPictureLayer> VisiblePictures(const TForm& form) {
  return VisiblePictures(PictureControls(form));
}

std::vector<TBlit> ComposeArea(const TRect& area, const TPixelSurface& canvas,
                               const std::vector<TPictureLayer>& layers) {
  std::vector<TBlit> blits;
  const TRect on_canvas = Intersect(area, canvas.BoundsRect());
  if (on_canvas.IsEmpty()) return blits;
  if (layers.empty()) {
    // No picture shows (as while a game runs): the canvas alone, one copy.
    blits.push_back(TBlit{&canvas, on_canvas, on_canvas.Left, on_canvas.Top});
    return blits;
  }
  std::vector<TRect> uncovered{on_canvas};
  // From the top layer down: each takes what it covers of what is still uncovered.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (layer->Pixels == nullptr) continue;
    const TRect& b = layer->Bounds;
    const TRect cover =
        Intersect(b, Bounds(b.Left, b.Top, layer->Pixels->Width(), layer->Pixels->Height()));
    if (cover.IsEmpty()) continue;
    for (const TRect& part : uncovered) {
      const TRect piece = Intersect(part, cover);
      if (piece.IsEmpty()) continue;
      blits.push_back(
          TBlit{layer->Pixels,
                Bounds(piece.Left - b.Left, piece.Top - b.Top, piece.Width(), piece.Height()),
                piece.Left, piece.Top});
    }
    uncovered = SubtractRect(uncovered, cover);
  }
  for (const TRect& part : uncovered) blits.push_back(TBlit{&canvas, part, part.Left, part.Top});
  return blits;
}

}  // namespace zb
