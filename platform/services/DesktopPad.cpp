// The pad's state turned into arrow keys, the start command and clicks on the
// picture buttons, each press acting once.
#include "platform/services/DesktopPad.h"

#include <algorithm>

namespace zb {

namespace {

TPoint Centre(const TRect& r) {
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The buttons' places, top to bottom, each once (a button's two looks share one).
std::vector<TRect> Places(std::vector<TRect> buttons) {
  std::sort(buttons.begin(), buttons.end(), [](const TRect& a, const TRect& b) {
    return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
  });
  buttons.erase(std::unique(buttons.begin(), buttons.end()), buttons.end());
  return buttons;
}

}  // namespace

std::int64_t TPadControl::Poll(IPadSource& pads, std::int64_t now_us) {
  if (!connected_ && now_us < next_read_us_) return next_read_us_ - now_us;
  Update(pads.Read());
  connected_ = pads.Connected() > 0;
  const std::int64_t wait = connected_ ? kReadMicroseconds : kHotplugMicroseconds;
  next_read_us_ = now_us + wait;
  return wait;
}

void TPadControl::Update(const TPadState& state) {
  const TPadState was = std::exchange(last_, state);
  targets_.Arrows(state.Left, state.Right);
  // Once the buttons are gone (a game runs) the pad points at nothing, so that
  // the next time they show no button is pressed that is not highlighted.
  if (pointed_ && targets_.Buttons().empty()) pointed_.reset();
  if (!targets_.Focused()) return;
  if (state.Start && !was.Start) targets_.Start();
  if (state.Up && !was.Up) Choose(-1);
  if (state.Down && !was.Down) Choose(+1);
  if (state.Press && !was.Press) {
    // Nothing pointed at yet (or it has gone): the top button is meant.
    if (!PointingAtAButton()) Choose(0);
    if (pointed_) targets_.Click(*pointed_);
  }
}

bool TPadControl::PointingAtAButton() {
  if (!pointed_) return false;
  const std::vector<TRect> buttons = targets_.Buttons();
  return std::any_of(buttons.begin(), buttons.end(),
                     [this](const TRect& r) { return r.Contains(pointed_->X, pointed_->Y); });
}

void TPadControl::Choose(int step) {
  const std::vector<TRect> places = Places(targets_.Buttons());
  if (places.empty()) {
    pointed_.reset();
    return;
  }
  const auto last = static_cast<std::ptrdiff_t>(places.size()) - 1;
  const auto current = std::find_if(places.begin(), places.end(), [this](const TRect& r) {
    return pointed_ && r.Contains(pointed_->X, pointed_->Y);
  });
  // From none, the one after is the first and the one before the last.
  std::ptrdiff_t index = step < 0 ? last : 0;
  if (current != places.end())
    index = std::clamp<std::ptrdiff_t>(current - places.begin() + step, 0, last);
  pointed_ = Centre(places[static_cast<std::size_t>(index)]);
  targets_.Point(*pointed_);
}

}  // namespace zb
