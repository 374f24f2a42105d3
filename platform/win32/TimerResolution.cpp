// The multimedia timer's period, asked for and given back.
#include "platform/win32/TimerResolution.h"

#include "platform/win32/WindowsApi.h"

#include <mmsystem.h>

namespace zb {

TFineTimer::TFineTimer() : set_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

TFineTimer::~TFineTimer() {
  if (set_) timeEndPeriod(1);
}

}  // namespace zb
