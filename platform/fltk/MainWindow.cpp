// The top-level window: layout at a scale, fixed size and fullscreen, caption,
// icon, menu font, focus, keys, the gamepad's targets and closing.
#include "platform/fltk/MainWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>

#include <string>
#include <vector>

#include "platform/fltk/MenuFont.h"
#include "platform/graphics/PixelScale.h"
#include "platform/host/PlayfieldPlacement.h"
#include "platform/host/WindowPadTargets.h"
#include "platform/x11/WindowTitle.h"

namespace zb {

namespace {

Fl_Color FltkColor(TColor c) {
  return fl_rgb_color(static_cast<uchar>(GetRValue(c)), static_cast<uchar>(GetGValue(c)),
                      static_cast<uchar>(GetBValue(c)));
}

// Every caption of the menu, for choosing a face that has all their characters.
void CollectCaptions(const TMenuItem& item, std::string& text) {
  for (int i = 0; i < item.Count(); ++i) {
    text += item.Items(i)->Caption();
    CollectCaptions(*item.Items(i), text);
  }
}

// The menu's pixel height for a stored font height (negative: character height).
int FontSize(int height) {
  return height < 0 ? -height : (height > 0 ? height : 12);
}

// The window whose key events are being watched (there is one).
TMainWindow* watched = nullptr;

}  // namespace

TMainWindow::TMainWindow(TForm& form, TFocusedKeyboard& keyboard, IGameInput& input, int scale)
    : Fl_Window(form.Left(), form.Top(), form.ClientWidth() * scale,
                (form.ClientHeight() + kMenuBarHeight) * scale),
      form_(form),
      keyboard_(keyboard),
      input_(input),
      window_scale_(scale) {
  copy_label(form.Caption().c_str());
  xclass(kWindowClass);
  // A system colour (high byte set) has no fixed value here: keep FLTK's default.
  if ((form.Color() & 0xFF000000u) == 0) color(FltkColor(form.Color()));

  bar_ = new Fl_Menu_Bar(0, 0, w(), kMenuBarHeight * scale);
  client_ = new TClientView(0, kMenuBarHeight * scale, form, input, scale);
  end();
  resizable(nullptr);  // Layout places the children
  menu_view_ = std::make_unique<TMenuBarView>(*bar_, form.Menu(), input);
  SetMenuFont(form.Menu());
  Layout();

  size_range(w(), h(), w(), h());  // fixed size: no resizing, no maximize
  SetIcon(*form.Icon());
  callback(&TMainWindow::CloseButton, this);

  form_.OnCloseRequest = [this] { RequestClose(); };
  form_.OuterWidthProvider([this] { return OuterWidth(); });
  watched = this;
  Fl::event_dispatch(&TMainWindow::Dispatch);
}

void TMainWindow::show() {
  Fl_Window::show();
  // FLTK writes the caption's UTF-8 bytes into WM_NAME typed as Latin-1; the
  // title is written again there in the encoding older X clients read.
  if (shown()) SetCompoundTextTitle(fl_display, fl_xid(this), label());
}

TMainWindow::~TMainWindow() {
  Fl::event_dispatch(nullptr);
  watched = nullptr;
  form_.OnCloseRequest = nullptr;
  form_.OuterWidthProvider(nullptr);
  menu_view_.reset();
}

int TMainWindow::OuterWidth() {
  if (fullscreen_ || returning_) return windowed_outer_width_;
  // The frame's width as the window manager reports it, once. Without a window
  // manager there is no frame, and this is the client width (500).
  return decorated_w() - w() + form_.ClientWidth();
}

int TMainWindow::LargestScaleOnScreen(const TForm& form) {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h, Fl::screen_num(form.Left(), form.Top()));
  return LargestFittingScale(form.ClientWidth(), form.ClientHeight() + kMenuBarHeight, w, h);
}

void TMainWindow::Layout() {
  const TPlayfieldPlace place =
      PlacePlayfield(form_.ClientWidth(), form_.ClientHeight(), kMenuBarHeight, w(), h(),
                     window_scale_, fullscreen_);
  bar_->resize(0, 0, w(), place.BarHeight);
  bar_->textsize(menu_text_size_ * place.Scale);
  if (client_->x() != place.Left || client_->y() != place.Top || client_->Scale() != place.Scale)
    client_->Place(place.Left, place.Top, place.Scale);
  redraw();
}

void TMainWindow::resize(int x, int y, int w, int h) {
  const bool resized = w != this->w() || h != this->h();
  Fl_Window::resize(x, y, w, h);
  if (!resized) return;
  if (returning_ && w == form_.ClientWidth() * window_scale_ &&
      h == (form_.ClientHeight() + kMenuBarHeight) * window_scale_)
    returning_ = false;
  Layout();
}

void TMainWindow::ToggleFullscreen() {
  const int cw = form_.ClientWidth() * window_scale_;
  const int ch = (form_.ClientHeight() + kMenuBarHeight) * window_scale_;
  if (!fullscreen_) {
    windowed_outer_width_ = OuterWidth();
    fullscreen_ = true;
    windowed_color_ = color();
    color(FL_BLACK);           // the margins around the playfield
    size_range(cw, ch, 0, 0);  // a window manager fills the screen only with a resizable window
    fullscreen();
  } else {
    fullscreen_ = false;
    color(windowed_color_);
    fullscreen_off();
    returning_ = w() != cw || h() != ch;  // until the window manager gives the size back
    size_range(cw, ch, cw, ch);
  }
  Layout();
}

TPadTargets TMainWindow::PadTargets() {
  return WindowPadTargets(keyboard_, form_, input_, [this] { menu_view_->PressShortcut(VK_F9); });
}

void TMainWindow::SetMenuFont(TMainMenu* menu) {
  // FLTK keeps the name it is given, so it lives as long as the program.
  static std::string face;
  std::string text;
  if (menu != nullptr) CollectCaptions(menu->Items(), text);
  const std::string family = ChooseMenuFontFamily(form_.Font()->Name(), text);
  if (!family.empty()) {
    face = " " + family;  // FLTK reads a leading I, B or P as italic or bold: a space is plain
    Fl::set_font(FL_FREE_FONT, face.c_str());
    bar_->textfont(FL_FREE_FONT);
  }
  menu_text_size_ = FontSize(form_.Font()->Height());
  bar_->textsize(menu_text_size_ * window_scale_);
}

void TMainWindow::SetIcon(const TIcon& picture) {
  const TPixelSurface& s = picture.Surface();
  if (s.Empty()) return;
  const std::vector<std::uint8_t>& opaque = picture.Opaque();
  const std::size_t count = static_cast<std::size_t>(s.Width()) * s.Height();
  std::vector<uchar> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const TColor c = s.Data()[i];
    rgba[i * 4 + 0] = static_cast<uchar>(GetRValue(c));
    rgba[i * 4 + 1] = static_cast<uchar>(GetGValue(c));
    rgba[i * 4 + 2] = static_cast<uchar>(GetBValue(c));
    rgba[i * 4 + 3] = opaque.size() == count ? opaque[i] : 255;  // the icon's own alpha
  }
  const Fl_RGB_Image image(rgba.data(), s.Width(), s.Height(), 4);
  Fl_Window::icon(&image);  // FLTK keeps a copy
}

int TMainWindow::Dispatch(int event, Fl_Window* window) {
  if (watched != nullptr) {
    if (event == FL_KEYDOWN)
      watched->key_repeated_ = !watched->keyboard_.KeyPressed(Fl::event_key());
    if (event == FL_KEYUP) watched->keyboard_.KeyReleased(Fl::event_key());
  }
  return Fl::handle_(event, window);
}

int TMainWindow::handle(int event) {
  if (event == FL_FOCUS) keyboard_.SetFocused(true);
  if (event == FL_UNFOCUS) keyboard_.SetFocused(false);
  if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == kFullscreenKey) {
    if (!key_repeated_) ToggleFullscreen();  // a held key toggles once
    return 1;
  }
  return Fl_Window::handle(event);
}

void TMainWindow::WaitForEvents(std::optional<std::int64_t> wait_us) {
  // Fl::wait treats anything this long as "until an event arrives".
  constexpr double kForever = 1e20;
  Fl::wait(wait_us ? static_cast<double>(*wait_us) / 1e6 : kForever);
}

void TMainWindow::RequestClose() {
  close_requested_ = true;
  hide();
}

void TMainWindow::CloseButton(Fl_Widget* widget, void* self) {
  (void)widget;
  // FLTK also calls a window's callback for the Escape key; only the window
  // button and the window manager's close command end the game.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<TMainWindow*>(self)->RequestClose();
}

}  // namespace zb
