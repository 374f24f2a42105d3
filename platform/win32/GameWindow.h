// The program's top-level window on Windows: the form's caption and the
// program's icon, the native menu bar built from the form's main menu, and the
// client area showing the playfield enlarged by a whole scale (the monitor's,
// or the one asked for), presented by changed rectangles through GDI. Fixed
// in size; F11 fills the screen and back; moving it to a monitor of another
// scale rescales it; closing it (menu, window button, Alt+F4, the console)
// ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/forms/Forms.h"
#include "platform/forms/GameInput.h"
#include "platform/host/ClientPicture.h"
#include "platform/host/HostWindow.h"
#include "platform/host/KeyboardFromEvents.h"
#include "platform/services/DesktopPad.h"
#include "platform/win32/BitmapSection.h"
#include "platform/win32/FrameTimer.h"
#include "platform/win32/MenuBar.h"
#include "platform/win32/WindowsApi.h"

namespace zb {

class TGameWindow final : public IHostWindow {
 public:
  // The window class's name, by which tests find the window.
  static constexpr const wchar_t* kWindowClass = L"zorumi-block";
  // The key that makes the window fill the screen and back.
  static constexpr int kFullscreenKey = VK_F11;

  // Builds the window for `form`, hidden, at `scale` when given, else at the
  // monitor's scale as far as the monitor has room for it. The keyboard is
  // told when the window gains and loses the focus and which keys it
  // receives (by virtual key). The form's close request and outer width are
  // answered by this window until it is destroyed. The pointer, menu picks and
  // repaints reach the game through `input`. All must outlive the window.
  TGameWindow(TForm& form, TKeyboardFromEvents& keyboard, IGameInput& input,
              std::optional<int> scale);
  ~TGameWindow() override;
  TGameWindow(const TGameWindow&) = delete;
  TGameWindow& operator=(const TGameWindow&) = delete;

  // The scale the playfield is shown at now.
  int Scale() const { return place_scale_; }
  bool FillsTheScreen() const { return fullscreen_; }
  // Fills the monitor, the playfield centred on black below the menu bar, or
  // returns to the window at its own scale. The game's outer width stays the
  // window's.
  void ToggleFullscreen();

  // What asks the window to close from any thread (the console's handler),
  // harmless once the window is gone.
  std::function<void()> CloseRequester() const;

  TPadTargets PadTargets() override;
  bool CloseRequested() const override { return close_requested_; }
  void RequestClose() override;
  void ShowWindow() override;
  void HideWindow() override;
  bool WindowOpen() override;
  void WaitForEvents(std::optional<std::int64_t> wait_us) override;
  void Present() override;
  bool Painted() const override { return painted_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Paint();
  void KeyDown(WPARAM key);
  void Pointer(UINT message, WPARAM w, LPARAM l);
  void DpiChanged(UINT dpi, const RECT& suggested);

  // The scale for the window on its monitor now: the one asked for, else the
  // monitor's as far as it has room.
  int WindowScale() const;
  // Sizes the window for its scale with its top-left at (left, top).
  void SizeForScale(int left, int top);
  // Places the playfield for the client area's size and the window's state,
  // with a bitmap of its size; all of it is drawn anew when it changed.
  void Layout();
  // The outer width the game sees: the frame as Windows reports it, counted
  // once around the unscaled client width.
  int OuterWidth() const;
  TEnlargedImage Image();

  TForm& form_;
  TKeyboardFromEvents& keyboard_;
  IGameInput& input_;
  const std::optional<int> fixed_scale_;
  TClientPicture picture_;
  TMenuBar menu_;
  TFrameTimer timer_;
  HWND window_ = nullptr;
  DWORD style_ = 0;
  std::unique_ptr<TBitmapSection> bitmap_;  // the playfield as shown, enlarged
  int window_scale_ = 1;                    // the window's own scale
  int place_scale_ = 1;  // the scale shown now (another while filling the screen)
  POINT origin_{0, 0};   // the playfield's top-left in the client area
  bool fullscreen_ = false;
  WINDOWPLACEMENT windowed_{};    // where the window was before filling the screen
  int windowed_outer_width_ = 0;  // the outer width the game sees meanwhile
  bool key_repeated_ = false;     // the last key press was of a key already down
  bool pointer_captured_ = false;
  bool painted_ = false;
  bool close_requested_ = false;
};

}  // namespace zb
