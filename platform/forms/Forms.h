// The main window's platform side: TFont, TForm (stored window properties, the
// retained client-area canvas, paint and mouse events) and TApplication (the
// idle hook and the services the game reaches through it).
#pragma once

#include <functional>
#include <optional>

#include "platform/components/Classes.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"
#include "platform/services/Services.h"

namespace zb {

class TFont : public TPersistent {
 public:
  std::string ClassName() const override { return "TFont"; }

  int Charset() const { return charset_; }
  void SetCharset(int c) { charset_ = c & 0xFF; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  std::string Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  // Bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
  std::uint32_t Style() const { return style_; }
  void SetStyle(std::uint32_t s) { style_ = s & 0xF; }

  void Assign(const TPersistent* source) override;
  const TPropList& Properties() const override;

 private:
  int charset_ = 1;             // DEFAULT_CHARSET
  TColor color_ = 0xFF000008u;  // clWindowText
  int height_ = -11;
  std::string name_ = "MS Sans Serif";
  std::uint32_t style_ = 0;
};

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Title-bar buttons: bits of biSystemMenu, biMinimize, biMaximize, biHelp.
constexpr std::uint32_t biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner);
  std::string ClassName() const override { return "TForm"; }

  // Stored window properties.
  int Left() const { return left_; }
  void SetLeft(int v) { left_ = v; }
  int Top() const { return top_; }
  void SetTop(int v) { top_ = v; }
  std::uint32_t BorderIcons() const { return border_icons_; }
  void SetBorderIcons(std::uint32_t v) { border_icons_ = v & 0xF; }
  int BorderStyleOrdinal() const { return static_cast<int>(border_style_); }
  void SetBorderStyleOrdinal(int v);
  TFormBorderStyle BorderStyle() const { return border_style_; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& c) { caption_ = c; }
  // Each side is kept on its own, so that the stored form can set one while the
  // other is still 0; the surface takes the size once both are set.
  int ClientWidth() const { return client_width_; }
  void SetClientWidth(int w) { SetClientSize(w, client_height_); }
  int ClientHeight() const { return client_height_; }
  void SetClientHeight(int h) { SetClientSize(client_width_, h); }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TFont* Font() { return &font_; }
  TIcon* Icon() { return &icon_; }
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool v) { key_preview_ = v; }
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* m) { menu_ = m; }
  bool OldCreateOrder() const { return old_create_order_; }
  void SetOldCreateOrder(bool v) { old_create_order_ = v; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  int PixelsPerInch() const { return pixels_per_inch_; }
  int TextHeight() const { return text_height_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;

  // The retained client-area surface all drawing goes to, with every pixel
  // drawn so far written on it.
  TCanvas& Canvas() { return canvas_; }
  const TPixelSurface& Surface() const { return canvas_.Surface(); }

  // The outer width, frame included: the host's answer, else the client width.
  int Width() const { return outer_width_ ? outer_width_() : ClientWidth(); }
  std::function<int()> OuterWidthProvider(std::function<int()> p) {
    std::swap(outer_width_, p);
    return p;
  }

  // Entry points for the host.
  // Runs the paint handler with drawing limited to `area` (all of the client area
  // when none is given); the clip is lifted afterwards.
  void Paint(std::optional<TRect> area = std::nullopt);
  // Runs the paint handler with drawing limited to the union of `region`.
  void PaintRegion(std::vector<TRect> region);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }
  // Runs OnCreate (after the stored form has been read).
  void DoCreate() { OnCreate(this); }
  // Asks the host to close the window, which ends the program.
  void Close() {
    if (OnCloseRequest) OnCloseRequest();
  }
  std::function<void()> OnCloseRequest;

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  void DefineProperties(TFiler& filer) override;
  const TPropList& Properties() const override;

  bool ScaledStored() const { return !scaled_; }
  bool KeyPreviewStored() const { return key_preview_; }
  bool BorderIconsStored() const {
    return border_icons_ != (biSystemMenu | biMinimize | biMaximize);
  }
  bool BorderStyleStored() const { return border_style_ != TFormBorderStyle::bsSizeable; }

 protected:
  // Forgets the menu when it is destroyed.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void SetClientSize(int w, int h);

  int left_ = 0, top_ = 0;
  int client_width_ = 0, client_height_ = 0;
  std::uint32_t border_icons_ = biSystemMenu | biMinimize | biMaximize;
  TFormBorderStyle border_style_ = TFormBorderStyle::bsSizeable;
  std::string caption_;
  TColor color_ = 0xFF00000Fu;  // clBtnFace
  TFont font_;
  TIcon icon_;
  bool key_preview_ = false;
  TMainMenu* menu_ = nullptr;
  bool old_create_order_ = false;
  bool scaled_ = true;
  int pixels_per_inch_ = 96;
  int text_height_ = 13;
  TPixelSurface surface_;
  TCanvas canvas_;
  std::function<int()> outer_width_;
};

// The program's application object: the idle hook and the services.
class TApplication {
 public:
  TApplication(IKeyboardState& keyboard, ITickCounter& ticks, IWaveOutput& wave)
      : keyboard_(keyboard), ticks_(ticks), wave_(wave) {}

  IKeyboardState& Keyboard() { return keyboard_; }
  ITickCounter& Ticks() { return ticks_; }
  IWaveOutput& WaveOutput() { return wave_; }

  // The handler called whenever the event queue is empty; while it reports not
  // done, the host calls it again at once. Unassigned: no idle handling.
  TIdleEvent OnIdle;

  // Runs the idle handler once, if there is one; returns its Done flag (true
  // when there is none).
  bool DoIdle() {
    bool done = true;
    // A copy: the handler may remove itself (the game does at game over).
    const TIdleEvent handler = OnIdle;
    if (handler) handler(nullptr, done);
    return done;
  }

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  IKeyboardState& keyboard_;
  ITickCounter& ticks_;
  IWaveOutput& wave_;
  bool terminated_ = false;
};

}  // namespace zb
