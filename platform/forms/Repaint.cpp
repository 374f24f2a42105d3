// The repaint rule: rectangle subtraction and the exposed region outside
// visible picture controls.
#include "platform/forms/Repaint.h"

#include "platform/forms/Controls.h"

namespace zb {

// Works out which parts of an exposed area the form must paint itself. The area is clipped to the
// client surface, then each visible control placed on the form is cut out of the remaining
// rectangles, and whatever is left goes to the form's paint handler in one call.
std::vector<TRect> SubtractRect(const TRect& area, const TRect& hole) {
  if (area.IsEmpty()) return {};
  const TRect cut = Intersect(area, hole);
  if (cut.IsEmpty()) return {area};
  // For an area (0,0,10,10) and a cut (2,3,5,6) the pieces are (0,0,10,3), (0,6,10,10), (0,3,2,6)
  // and (5,3,10,6). A side where the cut touches the area's edge gives no piece.
  std::vector<TRect> out;
  // Full-width bands above and below the cut, then the pieces left and right of it.
  if (cut.Top > area.Top) out.push_back(Rect(area.Left, area.Top, area.Right, cut.Top));
  if (cut.Bottom < area.Bottom) out.push_back(Rect(area.Left, cut.Bottom, area.Right, area.Bottom));
  if (cut.Left > area.Left) out.push_back(Rect(area.Left, cut.Top, cut.Left, cut.Bottom));
  if (cut.Right < area.Right) out.push_back(Rect(cut.Right, cut.Top, area.Right, cut.Bottom));
  return out;
}

std::vector<TRect> SubtractRect(const std::vector<TRect>& region, const TRect& hole) {
  std::vector<TRect> out;
  for (const TRect& r : region) {
    for (const TRect& part : SubtractRect(r, hole)) out.push_back(part);
  }
  return out;
}

std::vector<TRect> ExposedRegion(const TForm& form, const TRect& exposed) {
  const TRect on_client = Intersect(exposed, form.Surface().BoundsRect());
  if (on_client.IsEmpty()) return {};
  std::vector<TRect> region{on_client};
  for (int i = 0; i < form.ComponentCount() && !region.empty(); ++i) {
    const auto* control = dynamic_cast<const TControl*>(form.Components(i));
    // The form's components may also be menus or controls placed elsewhere; these cover none of
    // its client area.
    if (control == nullptr || !control->Visible() || control->GetParentComponent() != &form)
      continue;
    region = SubtractRect(region, control->BoundsRect());
  }
  return region;
}

bool RepaintExposed(TForm& form, const TRect& exposed) {
  std::vector<TRect> region = ExposedRegion(form, exposed);
  if (region.empty()) return false;
  form.PaintRegion(std::move(region));
  return true;
}

}  // namespace zb
