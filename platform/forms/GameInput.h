// The one door through which a host hands the game its inputs: the idle call,
// the pointer, menu picks and the repaints the window system asks for. The
// plain door leads straight to the form; a recorder or a player of recorded
// games can stand in it.
#pragma once

#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"

namespace zb {

class IGameInput {
 public:
  virtual ~IGameInput() = default;
  // The application's idle call. Returns the idle handler's Done flag (true
  // when no handler ran).
  virtual bool Idle() = 0;
  // The pointer in client coordinates.
  virtual void MouseMove(TShiftState shift, int x, int y) = 0;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  // A menu item picked, by the mouse, the keyboard or a shortcut.
  virtual void MenuPick(TMenuItem& item) = 0;
  // The window system wants `area` (client coordinates) drawn anew: the
  // repaint rule. Returns whether the paint handler ran.
  virtual bool Repaint(const TRect& area) = 0;
};

// Inputs straight to the form and the application.
class TDirectInput final : public IGameInput {
 public:
  TDirectInput(TForm& form, TApplication& application) : form_(form), application_(application) {}

  bool Idle() override { return application_.DoIdle(); }
  void MouseMove(TShiftState shift, int x, int y) override { form_.MouseMove(shift, x, y); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    form_.MouseDown(button, shift, x, y);
  }
  void MenuPick(TMenuItem& item) override { item.Click(); }
  bool Repaint(const TRect& area) override;

  TForm& Form() { return form_; }

 private:
  TForm& form_;
  TApplication& application_;
};

// A door that leads where it is told: lets a host be built before the
// doors it will lead to (a recorder or a player that wrap what the window
// answers).
class TInputRelay final : public IGameInput {
 public:
  explicit TInputRelay(IGameInput& to) : to_(&to) {}
  void LeadTo(IGameInput& to) { to_ = &to; }

  bool Idle() override { return to_->Idle(); }
  void MouseMove(TShiftState shift, int x, int y) override { to_->MouseMove(shift, x, y); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    to_->MouseDown(button, shift, x, y);
  }
  void MenuPick(TMenuItem& item) override { to_->MenuPick(item); }
  bool Repaint(const TRect& area) override { return to_->Repaint(area); }

 private:
  IGameInput* to_;
};

}  // namespace zb
