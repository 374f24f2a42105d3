// The program's top-level window for a form: the client view below a menu bar
// built from the form's main menu, both enlarged by a whole scale, fixed in
// size, with the form's caption, icon, position and colour; F11 makes it fill
// the screen and back; closing it (menu or window button) ends the program.
#pragma once

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/fltk/ClientView.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/MenuBarView.h"
#include "platform/forms/Forms.h"
#include "platform/host/HostWindow.h"
#include "platform/services/DesktopPad.h"

namespace zb {

class TMainWindow : public Fl_Window, public IHostWindow {
 public:
  static constexpr int kMenuBarHeight = 25;  // at scale 1
  // Window class name, for the window manager and for finding the window in tests.
  static constexpr const char* kWindowClass = "zorumi-block";
  // The key that makes the window fill the screen and back.
  static constexpr int kFullscreenKey = FL_F + 11;

  // Builds the window for `form` at `scale`; the keyboard is told when the
  // window gains and loses the focus and which keys it receives. The form's
  // close request and outer width are answered by this window until it is
  // destroyed. The pointer, menu picks and repaints reach the game through
  // `input`. All must outlive the window.
  TMainWindow(TForm& form, TFocusedKeyboard& keyboard, IGameInput& input, int scale = 1);
  ~TMainWindow() override;

  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  // FLTK's show, and then the title made readable to every X client.
  void show() override;

  TClientView& Client() { return *client_; }
  TMenuBarView& MenuView() { return *menu_view_; }

  // The scale the playfield is shown at now: the window's, or while it fills
  // the screen the largest whole scale that fits there.
  int Scale() const { return client_->Scale(); }
  bool FillsTheScreen() const { return fullscreen_; }
  // Fills the screen, the playfield centred on black below the menu bar, or
  // returns to the window at its own scale. The game's outer width stays the
  // window's.
  void ToggleFullscreen();

  // The largest whole scale at which the window for `form` fits the work area
  // of the screen it opens on (at least 1). Needs the display.
  static int LargestScaleOnScreen(const TForm& form);

  // Where a gamepad's inputs go in this window.
  TPadTargets PadTargets() override;

  // Set once the user asked to close (menu or window button); the window is hidden.
  bool CloseRequested() const override { return close_requested_; }
  void RequestClose() override;

  // For the event loop: FLTK's show, hide and wait, the client view's presentation.
  void ShowWindow() override { show(); }
  void HideWindow() override { hide(); }
  bool WindowOpen() override { return !close_requested_ && shown(); }
  void WaitForEvents(std::optional<std::int64_t> wait_us) override;
  void Present() override { client_->Present(); }
  bool Painted() const override { return client_->Painted(); }

 private:
  static void CloseButton(Fl_Widget* widget, void* self);
  // Sees every event before FLTK hands it to a window (menus included), so
  // that no key release is missed.
  static int Dispatch(int event, Fl_Window* window);
  void SetIcon(const TIcon& picture);
  void SetMenuFont(TMainMenu* menu);
  // Places the menu bar and the playfield for the window's size and state.
  void Layout();
  // The outer width the game sees: the window's frame counted once, around
  // the unscaled client width.
  int OuterWidth();

  TForm& form_;
  TFocusedKeyboard& keyboard_;
  IGameInput& input_;
  Fl_Menu_Bar* bar_ = nullptr;  // children, freed by the window
  TClientView* client_ = nullptr;
  std::unique_ptr<TMenuBarView> menu_view_;
  const int window_scale_;
  int menu_text_size_ = 12;    // at scale 1
  bool key_repeated_ = false;  // the last key press was of a key already down
  bool fullscreen_ = false;
  bool returning_ = false;        // back from fullscreen, the window not yet its own size
  int windowed_outer_width_ = 0;  // the outer width the game sees meanwhile
  Fl_Color windowed_color_ = 0;
  bool close_requested_ = false;
};

}  // namespace zb
