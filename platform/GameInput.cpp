// The plain door: repaints by the window system's rule.
#include "platform/GameInput.h"

#include "platform/Repaint.h"

namespace zb {

bool TDirectInput::Repaint(const TRect& area) {
  return RepaintExposed(form_, area);
}

}  // namespace zb
