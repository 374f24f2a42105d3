// The program's top-level window for a form: the client view below a menu bar
// built from the form's main menu, fixed in size, with the form's caption, icon,
// position and colour; closing it (menu or window button) ends the program.
#pragma once

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <memory>

#include "platform/Forms.h"
#include "platform/fltk/ClientView.h"
#include "platform/fltk/FocusedKeyboard.h"
#include "platform/fltk/MenuBarView.h"

namespace zb {

class TMainWindow : public Fl_Window {
 public:
  static constexpr int kMenuBarHeight = 25;
  // Window class name, for the window manager and for finding the window in tests.
  static constexpr const char* kWindowClass = "zorumi-block";

  // Builds the window for `form`; the keyboard is told when the window gains
  // and loses the focus. The form's close request and outer width are answered
  // by this window until it is destroyed. Both must outlive the window.
  TMainWindow(TForm& form, TFocusedKeyboard& keyboard);
  ~TMainWindow() override;

  int handle(int event) override;

  TClientView& Client() { return *client_; }
  TMenuBarView& MenuView() { return *menu_view_; }

  // Set once the user asked to close (menu or window button); the window is hidden.
  bool CloseRequested() const { return close_requested_; }
  void RequestClose();

 private:
  static void CloseButton(Fl_Widget* widget, void* self);
  void SetIcon(const TIcon& picture);
  void SetMenuFont(TMainMenu* menu);

  TForm& form_;
  TFocusedKeyboard& keyboard_;
  Fl_Menu_Bar* bar_ = nullptr;  // children, freed by the window
  TClientView* client_ = nullptr;
  std::unique_ptr<TMenuBarView> menu_view_;
  bool close_requested_ = false;
};

}  // namespace zb
