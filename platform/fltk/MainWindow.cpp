// The top-level window: layout, fixed size, caption, icon, menu font, focus and closing.
#include "platform/fltk/MainWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>

#include <string>
#include <vector>

#include "platform/fltk/MenuFont.h"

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

}  // namespace

TMainWindow::TMainWindow(TForm& form, TFocusedKeyboard& keyboard)
    : Fl_Window(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight() + kMenuBarHeight),
      form_(form),
      keyboard_(keyboard) {
  copy_label(form.Caption().c_str());
  xclass(kWindowClass);
  // A system colour (high byte set) has no fixed value here: keep FLTK's default.
  if ((form.Color() & 0xFF000000u) == 0) color(FltkColor(form.Color()));

  bar_ = new Fl_Menu_Bar(0, 0, form.ClientWidth(), kMenuBarHeight);
  client_ = new TClientView(0, kMenuBarHeight, form);
  end();
  menu_view_ = std::make_unique<TMenuBarView>(*bar_, form.Menu());
  SetMenuFont(form.Menu());

  size_range(w(), h(), w(), h());  // fixed size: no resizing, no maximize
  SetIcon(*form.Icon());
  callback(&TMainWindow::CloseButton, this);

  form_.OnCloseRequest = [this] { RequestClose(); };
  // The frame's width as the window manager reports it. Without a window
  // manager there is no frame, and this is the client width (500).
  form_.OuterWidthProvider([this] { return decorated_w(); });
}

TMainWindow::~TMainWindow() {
  form_.OnCloseRequest = nullptr;
  form_.OuterWidthProvider(nullptr);
  menu_view_.reset();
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
  bar_->textsize(FontSize(form_.Font()->Height()));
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

int TMainWindow::handle(int event) {
  if (event == FL_FOCUS) keyboard_.SetFocused(true);
  if (event == FL_UNFOCUS) keyboard_.SetFocused(false);
  return Fl_Window::handle(event);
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
