// Menus: TMainMenu and its nested TMenuItem components, with captions, keyboard
// shortcuts, enabled state and click handlers.
#pragma once

#include <functional>
#include <vector>

#include "platform/components/Classes.h"

namespace zb {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  ~TMenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  // The key that runs the item (a virtual key code, 0 for none; the modifier
  // bits 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt may be added).
  int ShortCut() const { return shortcut_; }
  void SetShortCut(int s);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  // Runs OnClick when the item is enabled.
  void Click();
  TNotifyEvent OnClick;

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  // Moves `item` to the end of this item's sub-items; raises EInvalidOperation
  // when `item` is this item's parent or further up.
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  TMenuItem* Parent() const { return parent_; }

  // Called after caption, shortcut, enabled state or sub-items changed (for the host).
  std::function<void(TMenuItem*)> OnStateChange;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  bool ShortCutStored() const { return shortcut_ != 0; }
  bool EnabledStored() const { return !enabled_; }
  bool CaptionStored() const { return !caption_.empty(); }
  const TPropList& Properties() const override;

 private:
  friend class TMainMenu;
  void StateChanged();

  std::string caption_;
  int shortcut_ = 0;
  bool enabled_ = true;
  TMenuItem* parent_ = nullptr;
  TComponent* menu_ = nullptr;  // the main menu holding a top-level item
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  std::string ClassName() const override { return "TMainMenu"; }

  // The invisible root item; its sub-items are the menu bar's entries.
  TMenuItem& Items() { return *items_; }
  const TMenuItem& Items() const { return *items_; }

  // The item without sub-items, at any depth, whose shortcut is `shortcut`, or null.
  TMenuItem* FindShortCut(int shortcut) const;

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

 private:
  TMenuItem* items_;  // unowned by any component; freed by the destructor
};

}  // namespace zb
