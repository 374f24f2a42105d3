// The game's window as a web page: the page's events go to the form (keys,
// focus, mouse, fingers, gamepads, menu) through one input door, the retained
// canvas with the picture controls over it goes to the playfield by changed
// rectangles, and the idle handler is called after every event and on a timer
// paced by the frame period. The page has no window frame, so the form's outer
// width is its client width.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/GameInput.h"
#include "platform/graphics/Canvas.h"
#include "platform/services/DesktopPad.h"
#include "platform/web/PageClock.h"
#include "platform/web/PageKeyboard.h"
#include "platform/web/PageMenu.h"
#include "platform/web/TouchSteering.h"

namespace zb {

// What the page shows, seen from the game's side.
class IPageView {
 public:
  virtual ~IPageView() = default;
  // Puts `w` by `h` pixels at (x, y) of the playfield: 4 bytes each (red,
  // green, blue, alpha), row after row.
  virtual void ShowPixels(int x, int y, int w, int h, const std::uint8_t* rgba) = 0;
  // The menu bar's entries, as TPageMenu::Describe gives them.
  virtual void ShowMenu(const std::string& menu) = 0;
  // The game has been closed: no more frames or sound.
  virtual void ShowEnded() = 0;
};

// Mouse buttons as the page's events number them: the bits of MouseEvent.buttons
// held, and MouseEvent.button for the one pressed (0 is the main button).
constexpr int kDomLeftButton = 1, kDomRightButton = 2, kDomMiddleButton = 4;
constexpr int kDomAuxButton = 1, kDomSecondButton = 2;

class TPageSession {
 public:
  // All must outlive the session. `frame_period_ms`: how often the game steps
  // a frame, a pacing hint.
  TPageSession(TForm& form, TApplication& application, TPageKeyboard& keyboard, TPageClock& clock,
               IPageView& view, std::uint32_t frame_period_ms);
  ~TPageSession();
  TPageSession(const TPageSession&) = delete;
  TPageSession& operator=(const TPageSession&) = delete;

  // The door the page's inputs go through leads straight to the form until it
  // is led elsewhere (a recorder or a player of recordings, which hand the
  // inputs on to Direct()). `door` must outlive the session or be replaced.
  IGameInput& Direct() { return direct_; }
  void LeadTo(IGameInput& door) { door_.LeadTo(door); }
  // Calls `poll` before every idle call; it gives the game inputs that are
  // read rather than sent (a recording played back) and returns how many
  // microseconds may pass before it is to be called again, if at all.
  void PollInputs(std::function<std::optional<std::int64_t>()> poll) { poll_ = std::move(poll); }
  // Where the bar's centre is (client x), and how near a finger it counts as
  // under it: what a finger on the page steers by. Without it fingers only tap.
  void SteerBar(std::function<int()> bar_centre, int slack);

  // The first paint, as the window system first exposes the whole client area,
  // and the menu bar.
  void Start();

  // The page's events. Each puts what changed on the playfield and gives the
  // idle handler a call. `modifiers`: kShortCutShift, kShortCutCtrl and
  // kShortCutAlt bits. Key returns whether the page keeps the key from the
  // browser (arrows, and the shortcut of a menu item).
  bool Key(std::string_view code, bool down, int modifiers);
  void Focus(bool focused);
  // `buttons`: the MouseEvent.buttons bits held; `button`: MouseEvent.button.
  void MouseMove(int buttons, int modifiers, int x, int y);
  void MouseDown(int button, int buttons, int modifiers, int x, int y);
  void PickMenuItem(int id);
  // While a menu is open the game pauses, as in the window's modal menu loop.
  void SetMenuOpen(bool open);

  // Fingers on the page, at client pixels (x may lie beside the playfield).
  // While a game runs the latest finger steers the bar by holding an arrow
  // key; otherwise a finger put down on the playfield points there and
  // presses the left button, as a tap on a picture button clicks it.
  void TouchStart(int id, int x, int y, bool on_playfield);
  void TouchMove(int id, int x);
  void TouchEnd(int id);
  // The gamepads' combined state, read by the page when it changed: the
  // desktop's mapping (DesktopPad.h).
  void Pad(const TPadState& state);
  // Whether a game is under way (the game's idle handler is installed).
  bool Playing() const { return static_cast<bool>(application_.OnIdle); }

  // How long to wait when the handler is not done and drew nothing although
  // its frame was due: a short slice, so the page never spins.
  static constexpr std::int64_t kRetryMicroseconds = 1000;

  // The page's timer went off: one idle call, a frame when one is due.
  void Frame();
  // How long the page waits before calling Frame, in microseconds; nothing
  // when no timer is to run (no game under way, a menu open, the game closed).
  std::optional<std::int64_t> Wait() const { return wait_us_; }

  bool Ended() const { return ended_; }
  // Idle calls that changed the playfield.
  std::uint64_t Frames() const { return frames_; }

 private:
  void AfterEvent();
  void IdleOnce();
  // Holds the arrows the steering finger asks for.
  void Steer();
  TPadTargets PadTargets();
  void Present();
  // Puts `area` (client coordinates) on the playfield from the canvas and the visible pictures.
  void Upload(const TRect& area);
  void ControlChanged(TControl* control);
  TShiftState ShiftState(int buttons, int modifiers) const;

  TForm& form_;
  TApplication& application_;
  TPageKeyboard& keyboard_;
  TPageClock& clock_;
  IPageView& view_;
  TDirectInput direct_;
  TInputRelay door_{direct_};
  TPageMenu menu_;
  std::function<std::optional<std::int64_t>()> poll_;
  TTouchSteering steering_;
  std::function<int()> bar_centre_;
  int slack_ = 0;
  TPadControl pad_;
  std::int64_t period_us_;
  std::int64_t due_us_ = 0;  // when the next frame can run, on the page's clock
  std::function<int()> previous_outer_width_;
  std::vector<std::pair<TControl*, TRect>> controls_;  // each with its last rectangle
  std::vector<const TImage*> pictures_;                // the picture controls among them
  TChangedArea waiting_;                               // control rectangles to upload
  std::vector<std::uint8_t> rgba_;                     // the upload's pixels
  std::optional<std::int64_t> wait_us_;
  bool menu_open_ = false;
  bool ended_ = false;
  std::uint64_t frames_ = 0;
};

}  // namespace zb
