// The form's main menu as the window's native menu bar: captions with their
// mnemonics, each shortcut written beside its item and answered through an
// accelerator table, enabled states following the items as they change;
// picking an item (by mouse, keyboard or shortcut) clicks it.
#pragma once

#include <vector>

#include "platform/forms/GameInput.h"
#include "platform/forms/Menus.h"
#include "platform/host/MenuModel.h"
#include "platform/win32/WindowsApi.h"

namespace zb {

class TMenuBar {
 public:
  // Shows `menu` (may be null: no menu bar); an item picked reaches the game
  // through `input`. Both must outlive the menu bar.
  TMenuBar(TMainMenu* menu, IGameInput& input);
  ~TMenuBar();
  TMenuBar(const TMenuBar&) = delete;
  TMenuBar& operator=(const TMenuBar&) = delete;

  // Puts the menu bar on `window`.
  void AttachTo(HWND window);
  // The shortcuts' table, for the message loop.
  HACCEL Accelerators() const { return accelerators_; }

  // A command from the menu or an accelerator: picks its item if it is one of
  // this menu's and enabled. Returns whether it was.
  bool Command(int id);
  // What the shortcut `shortcut` (a virtual key with the form's modifier
  // bits) does: picks the enabled item that has it. Returns whether one did.
  bool PressShortcut(int shortcut);

 private:
  // Where an entry stands in the native menus.
  struct TPlace {
    HMENU Menu = nullptr;
    UINT Position = 0;
  };

  void Rebuild();
  void ItemChanged();
  void Destroy();

  TMainMenu* menu_;
  TMenuModel model_;
  IGameInput& input_;
  HWND window_ = nullptr;
  HMENU bar_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::vector<TPlace> places_;  // one an entry of the model; an entry's command is its index + 1
};

}  // namespace zb
