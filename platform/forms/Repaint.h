// The window system's repaint rule, shared by every host: an exposed area of
// the form is repainted by its paint handler, limited to the part that no
// visible picture control covers. Showing or hiding a control paints nothing.
#pragma once

#include <vector>

#include "platform/forms/Forms.h"

namespace zb {

// The parts of `area` outside `hole`: up to four rectangles that do not overlap.
std::vector<TRect> SubtractRect(const TRect& area, const TRect& hole);
// The parts of every rectangle of `region` outside `hole`.
std::vector<TRect> SubtractRect(const std::vector<TRect>& region, const TRect& hole);

// The part of `exposed` (within the client area) that the form's paint handler
// is to repaint: the exposed area minus the rectangles of the visible controls
// placed on the form.
std::vector<TRect> ExposedRegion(const TForm& form, const TRect& exposed);

// Repaints `exposed`: runs the form's paint handler limited to ExposedRegion,
// and not at all when that is empty (a control covers the whole area). Returns
// whether the handler ran.
bool RepaintExposed(TForm& form, const TRect& exposed);

}  // namespace zb
