// The page's events, presentation and pacing for the form.
#include "platform/web/PageSession.h"

#include <algorithm>

#include "platform/forms/Composition.h"
#include "platform/forms/Repaint.h"
#include "platform/web/KeyNames.h"

namespace zb {

namespace {

constexpr std::uint8_t kOpaque = 0xFF;
constexpr int kBytesPerPixel = 4;

bool IsArrow(int virtual_key) {
  return virtual_key >= VK_LEFT && virtual_key <= VK_LEFT + 3;
}

}  // namespace

TPageSession::TPageSession(TForm& form, TApplication& application, TPageKeyboard& keyboard,
                           TPageClock& clock, IPageView& view, std::uint32_t frame_period_ms)
    : form_(form),
      application_(application),
      keyboard_(keyboard),
      clock_(clock),
      view_(view),
      direct_(form, application),
      menu_(form.Menu()),
      pad_(PadTargets()),
      period_us_(std::int64_t{frame_period_ms} * 1000),
      pictures_(PictureControls(form)) {
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form_.Components(i));
    if (control == nullptr || control->GetParentComponent() != &form_) continue;
    controls_.emplace_back(control, control->BoundsRect());
    control->OnStateChange = [this](TControl* c) { ControlChanged(c); };
  }
  menu_.OnChange = [this] { view_.ShowMenu(menu_.Describe()); };
  // A pick goes through the door, as the window's menu sends it; an item shown
  // disabled does not answer.
  menu_.OnPick = [this](TMenuItem& item) {
    if (item.Enabled()) door_.MenuPick(item);
  };
  form_.OnCloseRequest = [this] {
    ended_ = true;
    wait_us_.reset();
    view_.ShowEnded();
  };
  // No window frame around the page's playfield: the outer width is the client width.
  previous_outer_width_ = form_.OuterWidthProvider([this] { return form_.ClientWidth(); });
}

TPageSession::~TPageSession() {
  for (auto& [control, rect] : controls_) control->OnStateChange = nullptr;
  form_.OnCloseRequest = nullptr;
  form_.OuterWidthProvider(std::move(previous_outer_width_));
}

void TPageSession::SteerBar(std::function<int()> bar_centre, int slack) {
  bar_centre_ = std::move(bar_centre);
  slack_ = slack;
}

void TPageSession::Start() {
  view_.ShowMenu(menu_.Describe());
  const TRect whole = form_.Surface().BoundsRect();
  door_.Repaint(whole);
  form_.Canvas().Changed().Take();  // all inside the area uploaded now
  waiting_ = TChangedArea{};
  Upload(whole);
  IdleOnce();
}

bool TPageSession::Key(std::string_view code, bool down, int modifiers) {
  if (ended_) return false;
  const int key = VirtualKeyForCode(code);
  if (key == 0) return false;
  bool kept = IsArrow(key);
  if (down) {
    keyboard_.KeyDown(key);
    kept = menu_.ShortCut(key | modifiers) || kept;
  } else {
    keyboard_.KeyUp(key);
  }
  AfterEvent();
  return kept;
}

void TPageSession::Focus(bool focused) {
  keyboard_.SetFocused(focused);
}

TShiftState TPageSession::ShiftState(int buttons, int modifiers) const {
  TShiftState s = 0;
  if (modifiers & kShortCutShift) s |= ssShift;
  if (modifiers & kShortCutAlt) s |= ssAlt;
  if (modifiers & kShortCutCtrl) s |= ssCtrl;
  if (buttons & kDomLeftButton) s |= ssLeft;
  if (buttons & kDomMiddleButton) s |= ssMiddle;
  if (buttons & kDomRightButton) s |= ssRight;
  return s;
}

void TPageSession::MouseMove(int buttons, int modifiers, int x, int y) {
  if (ended_) return;
  door_.MouseMove(ShiftState(buttons, modifiers), x, y);
  AfterEvent();
}

void TPageSession::MouseDown(int button, int buttons, int modifiers, int x, int y) {
  if (ended_) return;
  // Buttons beyond the usual three count as the left one: every button presses.
  TMouseButton pressed = mbLeft;
  if (button == kDomAuxButton) pressed = mbMiddle;
  if (button == kDomSecondButton) pressed = mbRight;
  door_.MouseDown(pressed, ShiftState(buttons, modifiers), x, y);
  AfterEvent();
}

void TPageSession::TouchStart(int id, int x, int y, bool on_playfield) {
  if (ended_) return;
  keyboard_.SetFocused(true);  // a finger on the page: the page has the focus
  if (!Playing() && on_playfield) {
    door_.MouseMove(0, x, y);
    door_.MouseDown(mbLeft, ssLeft, x, y);
  }
  // Held on after a tap that starts a game, the finger steers from then on.
  steering_.Down(id, x);
  AfterEvent();
}

void TPageSession::TouchMove(int id, int x) {
  if (ended_) return;
  steering_.Move(id, x);
  AfterEvent();
}

void TPageSession::TouchEnd(int id) {
  if (ended_) return;
  steering_.Up(id);
  AfterEvent();
}

void TPageSession::Steer() {
  TArrowKeys arrows;
  if (bar_centre_) arrows = steering_.Arrows(bar_centre_(), slack_);
  keyboard_.SetTouchArrows(arrows.Left, arrows.Right);
}

void TPageSession::Pad(const TPadState& state) {
  if (ended_) return;
  pad_.Update(state);
  AfterEvent();
}

TPadTargets TPageSession::PadTargets() {
  TPadTargets targets;
  targets.Focused = [this] { return keyboard_.Focused(); };
  targets.Arrows = [this](bool left, bool right) { keyboard_.SetPadArrows(left, right); };
  targets.Start = [this] { menu_.ShortCut(VK_F9); };
  targets.Buttons = [this] {
    std::vector<TRect> buttons;
    for (const TPictureLayer& layer : VisiblePictures(pictures_)) buttons.push_back(layer.Bounds);
    return buttons;
  };
  targets.Point = [this](TPoint p) { door_.MouseMove(0, p.X, p.Y); };
  targets.Click = [this](TPoint p) { door_.MouseDown(mbLeft, 0, p.X, p.Y); };
  return targets;
}

void TPageSession::PickMenuItem(int id) {
  if (ended_) return;
  menu_open_ = false;
  menu_.Click(id);
  AfterEvent();
}

void TPageSession::SetMenuOpen(bool open) {
  if (ended_) return;
  menu_open_ = open;
  if (open) {
    wait_us_.reset();
  } else {
    AfterEvent();
  }
}

void TPageSession::Frame() {
  if (ended_ || menu_open_) return;
  IdleOnce();
}

void TPageSession::AfterEvent() {
  if (ended_) return;
  Present();
  if (!menu_open_) IdleOnce();
}

void TPageSession::IdleOnce() {
  const std::int64_t start_us = clock_.NowMicroseconds();
  const std::optional<std::int64_t> poll_us = poll_ ? poll_() : std::nullopt;
  if (ended_) return;
  Steer();
  const std::uint64_t writes = form_.Canvas().Writes();
  const bool done = door_.Idle();
  if (ended_) return;
  const bool drew = form_.Canvas().Writes() != writes;
  Present();
  if (drew) ++frames_;
  if (done) {
    // No game under way: no timer until an event starts one, or the poll asks.
    wait_us_ = poll_us;
    return;
  }
  // A frame ran: the next is due a period after this call began. The game
  // counts whole milliseconds from the one it read then, which by that time
  // have passed too, so a frame is never closer than a period to the last.
  if (drew) due_us_ = start_us + period_us_;
  const std::int64_t now_us = clock_.NowMicroseconds();
  wait_us_ = now_us < due_us_ ? due_us_ - now_us : kRetryMicroseconds;
  if (poll_us) wait_us_ = std::min(*wait_us_, *poll_us);
}

void TPageSession::ControlChanged(TControl* control) {
  // Showing or hiding uploads the control's rectangle (its picture or the canvas
  // beneath); a move uploads where it was and where it is. Nothing is repainted.
  for (auto& [c, rect] : controls_) {
    if (c != control) continue;
    waiting_.Add(rect);
    rect = control->BoundsRect();
    waiting_.Add(rect);
  }
}

void TPageSession::Present() {
  TChangedArea area = std::move(waiting_);
  waiting_ = TChangedArea{};
  for (const TRect& r : form_.Canvas().Changed().Take()) area.Add(r);
  for (const TRect& r : area.Take()) Upload(r);
}

void TPageSession::Upload(const TRect& area) {
  const TRect r = Intersect(area, form_.Surface().BoundsRect());
  if (r.IsEmpty()) return;
  const int w = r.Width();
  rgba_.resize(static_cast<std::size_t>(w) * r.Height() * kBytesPerPixel);
  for (const TBlit& b : ComposeArea(r, form_.Surface(), VisiblePictures(pictures_))) {
    for (int row = 0; row < b.From.Height(); ++row) {
      const TColor* from = b.Source->Row(b.From.Top + row) + b.From.Left;
      std::uint8_t* to = rgba_.data() + (static_cast<std::size_t>(b.ToY - r.Top + row) * w +
                                         static_cast<std::size_t>(b.ToX - r.Left)) *
                                            kBytesPerPixel;
      for (int x = 0; x < b.From.Width(); ++x, to += kBytesPerPixel) {
        const TColor c = from[x];
        to[0] = static_cast<std::uint8_t>(GetRValue(c));
        to[1] = static_cast<std::uint8_t>(GetGValue(c));
        to[2] = static_cast<std::uint8_t>(GetBValue(c));
        to[3] = kOpaque;
      }
    }
  }
  view_.ShowPixels(r.Left, r.Top, w, r.Height(), rgba_.data());
}

}  // namespace zb
