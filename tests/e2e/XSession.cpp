// Xvfb, window lookup, screen capture and input for the end-to-end tests.
#include "tests/e2e/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/x11/SharedImage.h"
#include "tests/e2e/Process.h"

namespace zb::e2e {

namespace {

// Reads Xvfb's display number from the pipe it writes it to once it is ready.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  // The digits and the newline may arrive in separate reads, so the text is gathered here and
  // returned only once a whole line is in. An empty result means that the time ran out, the pipe
  // closed or reading failed; the caller treats all three as a failed start.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The wait is cut into pieces of 50 ms so that the deadline is looked at again even when
    // nothing arrives. An interrupted poll returns a negative value and is simply tried again.
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read of 0 bytes means that no process holds the write end any more, so no number can
    // follow and waiting on would be pointless.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
    if (number.find('\n') != std::string::npos) return number.substr(0, number.find('\n'));
  }
  return {};
}

}  // namespace

TXServer::TXServer(int width, int height, const std::vector<std::string>& options) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // Xvfb writes the number it chose to this descriptor, which the child inherits.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // With the default size the screen argument reads "1024x768x24". Without -noreset the server
  // would reset itself when its last client disconnects and drop what earlier clients had set on
  // the root window.
  std::vector<std::string> argv{
      "Xvfb",      "-displayfd", std::to_string(fds[1]),
      "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  argv.insert(argv.end(), options.begin(), options.end());
  process_ = std::make_unique<TProcess>(argv, std::vector<std::string>{});
  // The parent's copy of the write end has to go once the child has its own. Left open, it would
  // keep the pipe alive after Xvfb died, and a failed start would take the full 20 seconds to
  // notice.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0], std::chrono::seconds(20));
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start: " + process_->Errors());
  name_ = ":" + number;
}

TXServer::~TXServer() = default;

// Defined here and only declared in the header, which keeps Xlib's types and macros out of the
// files that include it.
struct TXClient::TState {
  Display* display = nullptr;
  // The screen's size in shared memory, which the server copies captures into
  // (MIT-SHM): a whole-window capture through the connection takes the server
  // some ten milliseconds, through the segment a tenth of one.
  std::unique_ptr<TSharedImage> shared;
};

TXClient::TXClient(const std::string& display)
    : x_(std::make_unique<TState>()), display_name_(display) {
  x_->display = XOpenDisplay(display.c_str());
  if (x_->display == nullptr) throw std::runtime_error("cannot open display " + display);
  // Windows come and go while the tests look at them (menus, other clients);
  // asking about one that has just gone is no error here. Xlib's default
  // handler would end the test program.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Screen* screen = DefaultScreenOfDisplay(x_->display);
  // Made as large as the whole screen, so one segment serves captures of every on-screen area for
  // the life of the connection.
  x_->shared =
      std::make_unique<TSharedImage>(x_->display, WidthOfScreen(screen), HeightOfScreen(screen));
}

TXClient::~TXClient() {
  // The segment belongs to this connection, so it is released while the connection is still open.
  // Left to the member's own destruction, it would go after XCloseDisplay.
  x_->shared.reset();
  XCloseDisplay(x_->display);
}

// Walks the window tree depth first with its own stack. XQueryTree lists children from bottom to
// top and the last one pushed is taken first, so among siblings the topmost match wins. The name
// may match either half of the class hint.
TWindowId TXClient::FindWindow(const std::string& window_class) {
  Display* d = x_->display;
  std::vector<Window> todo{DefaultRootWindow(d)};
  while (!todo.empty()) {
    const Window w = todo.back();
    todo.pop_back();
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint) != 0) {
      const bool match = (hint.res_class != nullptr && window_class == hint.res_class) ||
                         (hint.res_name != nullptr && window_class == hint.res_name);
      XFree(hint.res_name);
      XFree(hint.res_class);
      XWindowAttributes a{};
      // IsViewable also requires every ancestor to be mapped. A match that is not viewable does
      // not end the search: its children and the remaining windows are still visited.
      if (match && XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Fails for a window that vanished since it was pushed; the walk then goes on with the rest of
    // the stack.
    if (XQueryTree(d, w, &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count; ++i) todo.push_back(children[i]);
      XFree(children);
    }
  }
  return 0;
}

TRect TXClient::Geometry(TWindowId window) {
  Display* d = x_->display;
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, window, &a) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is a frame window when the window
  // manager puts one around it. Translating the window's own origin to the root gives the screen
  // position in either case.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return Bounds(x, y, a.width, a.height);
}

std::vector<TRect> TXClient::TopLevelWindows() {
  Display* d = x_->display;
  std::vector<TRect> out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Only the root's direct children are listed, bottom to top. Their positions are already screen
  // coordinates, so no translation is needed as in Geometry.
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return out;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable)
      out.push_back(Bounds(a.x, a.y, a.width, a.height));
  }
  XFree(children);
  return out;
}

std::string TXClient::Title(TWindowId window) {
  Display* d = x_->display;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes of title are read. A property of another
  // type yields no items, which leaves the title empty.
  if (XGetWindowProperty(d, window, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data != nullptr) XFree(data);
  return title;
}

namespace {
// The first `count` 32-bit items of a CARDINAL or WINDOW property, or none.
std::vector<long> LongProperty(Display* d, Window window, const char* name, Atom type, long count) {
  Atom actual = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // The property must hold at least `count` items: a shorter one gives an empty vector instead of
  // a partial one, so callers can index the result after testing only for empty.
  if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, count, False, type, &actual,
                         &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items == static_cast<unsigned long>(count)) {
    const auto* v = reinterpret_cast<const long*>(data);  // 32-bit items come as longs
    values.assign(v, v + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}
}  // namespace

std::pair<int, int> TXClient::IconSize(TWindowId window) {
  Display* d = x_->display;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::pair<int, int> size{0, 0};
  // The property starts with the width and height, followed by the pixels. Asking for two items
  // fetches the size without transferring the picture.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL,
                         &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items == 2) {
    const auto* values =
        reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
    size = {static_cast<int>(values[0]), static_cast<int>(values[1])};
  }
  if (data != nullptr) XFree(data);
  return size;
}

TXClient::TFrameExtents TXClient::FrameExtents(TWindowId window) {
  const std::vector<long> v =
      LongProperty(x_->display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (v.empty()) return {};
  return TFrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                       static_cast<int>(v[3])};
}

bool TXClient::WindowManagerRunning() {
  Display* d = x_->display;
  if (LongProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).empty())
    return false;
  // Announcing itself is not yet managing windows: a window mapped while the
  // manager is still starting can be left unmapped for good. A small window of
  // our own that it maps shows that it manages the windows mapped from now on.
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(d, probe);
  // A manager that handles map requests has to map the probe itself before it becomes viewable.
  // Each attribute query is a round trip, which also sends the queued create and map requests.
  const bool managed = WaitUntil(
      [d, probe] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, probe, &a) != 0 && a.map_state == IsViewable;
      },
      std::chrono::milliseconds(1000));
  XDestroyWindow(d, probe);
  XSync(d, False);
  return managed;
}

bool TXClient::FixedSize(TWindowId window, int width, int height) {
  XSizeHints hints{};
  long supplied = 0;
  if (XGetWMNormalHints(x_->display, window, &hints, &supplied) == 0) return false;
  // The size fields count only when their flags are set, so both flags are tested first. Equal
  // minimum and maximum sizes are what make the window fixed.
  return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == width &&
         hints.max_width == width && hints.min_height == height && hints.max_height == height;
}

void TXClient::RequestClose(TWindowId window) {
  Display* d = x_->display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // The call does not wait for the window to close.
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}

void TXClient::SetResources(const std::string& resources) {
  Display* d = x_->display;
  XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  // Waits until the server has the new value, so a program started after this call finds it.
  XSync(d, False);
}

TPixelSurface TXClient::Capture(const TRect& area) {
  Display* d = x_->display;
  TPixelSurface out(area.Width(), area.Height(), clBlack);
  if (x_->shared->Get(DefaultRootWindow(d), area.Left, area.Top, area.Width(), area.Height())) {
    // The shared image's pixels are 0x00RRGGBB, packed a row after another.
    const std::uint32_t* p = x_->shared->Pixels();
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x, ++p)
        out.At(x, y) = RGB((*p >> 16) & 0xFF, (*p >> 8) & 0xFF, *p & 0xFF);
    return out;
  }
  // The way taken when the shared image cannot deliver, for instance on a server started without
  // MIT-SHM. An area reaching off the screen makes XGetImage return null, and the caller gets the
  // black surface.
  XImage* image =
      XGetImage(d, DefaultRootWindow(d), area.Left, area.Top, static_cast<unsigned>(area.Width()),
                static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  // Each channel's mask as a shift and a largest value, found once per capture.
  struct TChannel {
    int Shift = 0;
    unsigned long Max = 0;
    explicit TChannel(unsigned long mask) {
      // An empty mask has no set bit, so the loop below would never find its end; such a channel
      // reads as 0.
      if (mask == 0) return;
      while (((mask >> Shift) & 1) == 0) ++Shift;
      Max = mask >> Shift;
    }
    int Of(unsigned long pixel) const {
      // Scales the channel to 0..255. A mask of 0xF800 gives Shift 11 and Max 31, so a channel
      // value of 31 becomes 255 and 16 becomes 131.
      return Max == 0 ? 0 : static_cast<int>(((pixel >> Shift) & Max) * 255 / Max);
    }
  };
  const TChannel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  for (int y = 0; y < area.Height(); ++y) {
    for (int x = 0; x < area.Width(); ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.At(x, y) = RGB(red.Of(p), green.Of(p), blue.Of(p));
    }
  }
  XDestroyImage(image);
  return out;
}

bool TXClient::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  TProcess run(argv, {"DISPLAY=" + display_name_});
  const std::optional<int> code = run.Wait(std::chrono::seconds(20));
  last_error_ = code ? run.Errors() : "xdotool did not finish";
  // An empty optional does not equal 0, so a timeout counts as a failure just like a non-zero exit
  // code.
  return code == 0;
}

}  // namespace zb::e2e
