// The game's window as a web page: the page's events go to the form (keys,
// focus, mouse, menu), the retained canvas with the picture controls over it
// goes to the playfield by changed rectangles, and the idle handler is called
// after every event and on a timer paced by the frame period. The page has no
// window frame, so the form's outer width is its client width.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Canvas.h"
#include "platform/web/PageClock.h"
#include "platform/web/PageKeyboard.h"
#include "platform/web/PageMenu.h"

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
  bool HasChanges();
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
  TPageMenu menu_;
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
