// The plain door: repaints by the window system's rule.
#include "platform/forms/GameInput.h"

#include "platform/forms/Repaint.h"

namespace zb {

bool TDirectInput::Repaint(const TRect& area) {
  return RepaintExposed(form_, area);
}

}  // namespace zb
