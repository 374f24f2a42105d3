// The top-level window: its class and creation, scale and DPI, fullscreen,
// presentation of changed rectangles, repaints, keys, pointer, menu commands,
// focus and closing; the message loop's wait.
#include "platform/win32/GameWindow.h"

#include <algorithm>
#include <vector>

#include "platform/components/Exceptions.h"
#include "platform/graphics/PixelScale.h"
#include "platform/host/PlayfieldPlacement.h"
#include "platform/host/WindowPadTargets.h"
#include "platform/services/DesktopScale.h"
#include "platform/services/Services.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/WideText.h"

#include <windowsx.h>  // after the API it extends

namespace zb {

namespace {

// The program's icon in its resources (the icon Explorer shows too).
constexpr int kIconResource = 1;

// The window's style for the form's border: a fixed frame with a caption,
// the system menu and the minimize button as the form asks; never resizing.
DWORD WindowStyle(const TForm& form) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  if (form.BorderIcons() & biSystemMenu) style |= WS_SYSMENU;
  if (form.BorderIcons() & biMinimize) style |= WS_MINIMIZEBOX;
  return style;
}

TShiftState ShiftState(WPARAM w) {
  TShiftState s = 0;
  if (w & MK_SHIFT) s |= ssShift;
  if (w & MK_CONTROL) s |= ssCtrl;
  if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (w & MK_LBUTTON) s |= ssLeft;
  if (w & MK_MBUTTON) s |= ssMiddle;
  if (w & MK_RBUTTON) s |= ssRight;
  return s;
}

// Buttons beyond the usual three count as the left one: every button presses.
TMouseButton Button(UINT message) {
  switch (message) {
    case WM_MBUTTONDOWN:
      return mbMiddle;
    case WM_RBUTTONDOWN:
      return mbRight;
    default:
      return mbLeft;
  }
}

RECT WinRect(const TRect& r) {
  return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

HICON ProgramIcon(int metric_x, int metric_y) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                       IMAGE_ICON, GetSystemMetrics(metric_x),
                                       GetSystemMetrics(metric_y), LR_DEFAULTCOLOR));
}

void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;  // replaced per window once it is built
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    wc.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.lpszClassName = TGameWindow::kWindowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

TGameWindow::TGameWindow(TForm& form, TKeyboardFromEvents& keyboard, IGameInput& input,
                         std::optional<int> scale)
    : form_(form),
      keyboard_(keyboard),
      input_(input),
      fixed_scale_(scale),
      picture_(form),
      menu_(form.Menu(), input),
      style_(WindowStyle(form)) {
  RegisterWindowClass();
  window_ = CreateWindowExW(0, kWindowClass, Utf16(form.Caption()).c_str(), style_, form.Left(),
                            form.Top(), form.ClientWidth(), form.ClientHeight(), nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw EInvalidOperation("the window cannot be created");
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
  menu_.AttachTo(window_);
  window_scale_ = WindowScale();
  SizeForScale(form.Left(), form.Top());
  Layout();

  form_.OnCloseRequest = [this] { RequestClose(); };
  form_.OuterWidthProvider([this] { return OuterWidth(); });
}

TGameWindow::~TGameWindow() {
  form_.OnCloseRequest = nullptr;
  form_.OuterWidthProvider(nullptr);
  if (pointer_captured_) ReleaseCapture();
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  SetMenu(window_, nullptr);  // the menu bar frees its own menus
  DestroyWindow(window_);
}

LRESULT CALLBACK TGameWindow::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TGameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT TGameWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SIZE:
      if (w != SIZE_MINIMIZED) Layout();
      return 0;
    case WM_SETFOCUS:
      keyboard_.SetFocused(true);
      return 0;
    case WM_KILLFOCUS:
      keyboard_.SetFocused(false);
      return 0;
    case WM_ENTERMENULOOP:
      // Keys let go while a menu is open never reach the window: none counts
      // as held once it closes until it is pressed (or repeats) again.
      keyboard_.SetFocused(false);
      return 0;
    case WM_EXITMENULOOP:
      keyboard_.SetFocused(GetFocus() == window_);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      KeyDown(w);
      if (static_cast<int>(w) == kFullscreenKey) return 0;
      break;  // the system's own keys (Alt+letter, F10, Alt+F4) go on
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keyboard_.KeyReleased(static_cast<int>(w));
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
    case WM_XBUTTONUP:
      Pointer(message, w, l);
      return message == WM_XBUTTONDOWN || message == WM_XBUTTONUP ? TRUE : 0;
    case WM_CAPTURECHANGED:
      pointer_captured_ = false;
      return 0;
    case WM_COMMAND:
      if (menu_.Command(LOWORD(w))) return 0;
      break;
    case WM_DPICHANGED:
      DpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case WM_CLOSE:
      RequestClose();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

int TGameWindow::WindowScale() const {
  if (fixed_scale_) return *fixed_scale_;
  const UINT dpi = WindowDpi(window_);
  const RECT work = WorkArea(window_);
  // The largest whole scale up to the monitor's at which the whole window fits.
  for (int scale = ScaleForDpi(static_cast<int>(dpi)); scale > kMinScale; --scale) {
    const RECT client{0, 0, form_.ClientWidth() * scale, form_.ClientHeight() * scale};
    const RECT outer = OuterRectForClient(client, style_, 0, dpi);
    if (outer.right - outer.left <= work.right - work.left &&
        outer.bottom - outer.top <= work.bottom - work.top)
      return scale;
  }
  return kMinScale;
}

void TGameWindow::SizeForScale(int left, int top) {
  const RECT client{0, 0, form_.ClientWidth() * window_scale_,
                    form_.ClientHeight() * window_scale_};
  const RECT outer = OuterRectForClient(client, style_, 0, WindowDpi(window_));
  SetWindowPos(window_, nullptr, left, top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TGameWindow::Layout() {
  RECT client{};
  GetClientRect(window_, &client);
  // The menu bar is the window's own, outside the client area.
  const TPlayfieldPlace place =
      PlacePlayfield(form_.ClientWidth(), form_.ClientHeight(), 0, client.right, client.bottom,
                     window_scale_, fullscreen_);
  const int width = form_.ClientWidth() * place.Scale, height = form_.ClientHeight() * place.Scale;
  const bool moved = place.Left != origin_.x || place.Top != origin_.y;
  origin_ = POINT{place.Left, place.Top};
  if (bitmap_ && bitmap_->Width() == width && bitmap_->Height() == height && !moved) return;
  place_scale_ = place.Scale;
  if (!bitmap_ || bitmap_->Width() != width || bitmap_->Height() != height)
    bitmap_ = std::make_unique<TBitmapSection>(width, height);
  InvalidateRect(window_, nullptr, FALSE);
}

TEnlargedImage TGameWindow::Image() {
  return TEnlargedImage{bitmap_->Pixels(), bitmap_->Stride(), place_scale_,
                        TPixelOrder::RedBlueSwapped};
}

void TGameWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  RECT client{};
  GetClientRect(window_, &client);
  const RECT field{origin_.x, origin_.y, origin_.x + form_.ClientWidth() * place_scale_,
                   origin_.y + form_.ClientHeight() * place_scale_};
  // Around the playfield (only while filling the screen): black.
  const RECT margins[] = {{0, 0, client.right, field.top},
                          {0, field.bottom, client.right, client.bottom},
                          {0, field.top, field.left, field.bottom},
                          {field.right, field.top, client.right, field.bottom}};
  for (const RECT& m : margins)
    if (m.right > m.left && m.bottom > m.top)
      FillRect(dc, &m, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Every game pixel the window wants, even in part, is drawn whole.
  const TRect wanted{ps.rcPaint.left - field.left, ps.rcPaint.top - field.top,
                     ps.rcPaint.right - field.left, ps.rcPaint.bottom - field.top};
  const TRect box = Intersect(GameRectCovering(wanted, place_scale_), form_.Surface().BoundsRect());
  if (!box.IsEmpty() && bitmap_->Ready()) {
    // The window system wants `box` drawn anew: the form repaints it by its rule.
    picture_.Repaint(box, input_);
    TChangedArea changed;
    picture_.Refresh(box, Image(), changed);
    // The window lost these pixels: all of them are put, whatever changed.
    const RECT part = WinRect(ScaledRect(box, place_scale_));
    bitmap_->Put(dc, field.left + part.left, field.top + part.top, part);
    painted_ = true;
  }
  EndPaint(window_, &ps);
}

void TGameWindow::Present() {
  if (!picture_.HasChanges() || !bitmap_->Ready()) return;
  const std::vector<TRect> changed = picture_.RefreshChanges(Image());
  if (changed.empty()) return;
  HDC dc = GetDC(window_);
  for (const TRect& r : changed) {
    const RECT part = WinRect(ScaledRect(r, place_scale_));
    bitmap_->Put(dc, origin_.x + part.left, origin_.y + part.top, part);
  }
  ReleaseDC(window_, dc);
}

void TGameWindow::KeyDown(WPARAM key) {
  key_repeated_ = !keyboard_.KeyPressed(static_cast<int>(key));
  if (static_cast<int>(key) == kFullscreenKey && !key_repeated_) ToggleFullscreen();
}

void TGameWindow::Pointer(UINT message, WPARAM w, LPARAM l) {
  const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
  const TPoint p{FloorDiv(x - origin_.x, place_scale_), FloorDiv(y - origin_.y, place_scale_)};
  const bool on_field =
      p.X >= 0 && p.Y >= 0 && p.X < form_.ClientWidth() && p.Y < form_.ClientHeight();
  switch (message) {
    case WM_MOUSEMOVE:
      // Over the playfield, or dragged from it.
      if (on_field || pointer_captured_) input_.MouseMove(ShiftState(w), p.X, p.Y);
      return;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
    case WM_XBUTTONUP:
      if (pointer_captured_ &&
          (w & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) == 0)
        ReleaseCapture();
      return;
    default:
      if (!on_field) return;
      SetCapture(window_);
      pointer_captured_ = true;
      input_.MouseDown(Button(message), ShiftState(w), p.X, p.Y);
      return;
  }
}

void TGameWindow::DpiChanged(UINT dpi, const RECT& suggested) {
  (void)dpi;
  if (fullscreen_) {
    // The monitor stays filled; the playfield's scale follows its size.
    const RECT monitor = MonitorRect(window_);
    SetWindowPos(window_, nullptr, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // The window's frame and menu bar are drawn for the new monitor now; the
  // playfield takes its scale where the window lands.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  window_scale_ = WindowScale();
  SizeForScale(suggested.left, suggested.top);
  Layout();
}

void TGameWindow::ToggleFullscreen() {
  if (!fullscreen_) {
    windowed_outer_width_ = OuterWidth();
    windowed_.length = sizeof windowed_;
    GetWindowPlacement(window_, &windowed_);
    fullscreen_ = true;
    const RECT monitor = MonitorRect(window_);
    SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    SetWindowPos(window_, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    fullscreen_ = false;
    SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style_ | WS_VISIBLE));
    SetWindowPlacement(window_, &windowed_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    // Back on another monitor the window takes its scale there.
    const int scale = WindowScale();
    if (scale != window_scale_) {
      window_scale_ = scale;
      RECT now{};
      GetWindowRect(window_, &now);
      SizeForScale(now.left, now.top);
    }
  }
  Layout();
}

int TGameWindow::OuterWidth() const {
  if (fullscreen_) return windowed_outer_width_;
  RECT outer{}, client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  return (outer.right - outer.left) - client.right + form_.ClientWidth();
}

TPadTargets TGameWindow::PadTargets() {
  return WindowPadTargets(keyboard_, form_, input_, [this] { menu_.PressShortcut(VK_F9); });
}

std::function<void()> TGameWindow::CloseRequester() const {
  return [window = window_] { PostMessageW(window, WM_CLOSE, 0, 0); };
}

void TGameWindow::RequestClose() {
  close_requested_ = true;
  ::ShowWindow(window_, SW_HIDE);
}

void TGameWindow::ShowWindow() {
  ::ShowWindow(window_, SW_SHOWDEFAULT);
  UpdateWindow(window_);
}

void TGameWindow::HideWindow() {
  ::ShowWindow(window_, SW_HIDE);
}

bool TGameWindow::WindowOpen() {
  return !close_requested_ && IsWindowVisible(window_);
}

void TGameWindow::WaitForEvents(std::optional<std::int64_t> wait_us) {
  GdiFlush();  // what was put on screen goes before the wait
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    if (wait_us) {
      // Until a message comes or the timer, set to the microsecond, expires.
      LARGE_INTEGER due;
      due.QuadPart = -std::max<std::int64_t>(*wait_us, 0) * 10;  // relative, in 100 ns
      HANDLE timer = timer_.Handle();
      SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
      MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    } else {
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      RequestClose();
      continue;
    }
    if (menu_.Accelerators() != nullptr &&
        TranslateAcceleratorW(window_, menu_.Accelerators(), &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace zb
