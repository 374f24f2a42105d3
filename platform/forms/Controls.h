// Visual controls on a form: TControl (bounds, visibility, enabled state) and
// TImage, a picture control holding a TPicture.
#pragma once

#include <functional>
#include <memory>

#include "platform/components/Classes.h"
#include "platform/graphics/Picture.h"

namespace zb {

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TControl"; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // A disabled control takes no mouse input: it reaches the form below.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(TComponent* parent) override { parent_ = parent; }

  // Called after bounds, visibility or enabled state changed (for the host).
  std::function<void(TControl*)> OnStateChange;

  bool EnabledStored() const { return !enabled_; }
  bool VisibleStored() const { return !visible_; }
  const TPropList& Properties() const override;

 private:
  void StateChanged() {
    if (OnStateChange) OnStateChange(this);
  }

  TComponent* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
};

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  std::string ClassName() const override { return "TImage"; }

  TPicture* Picture() { return &picture_; }
  const TPicture* Picture() const { return &picture_; }

  const TPropList& Properties() const override;

 private:
  TPicture picture_;
};

}  // namespace zb
