// An MIT-SHM image on an X display: made, attached (failures caught rather
// than reported by Xlib), put, detached.
#include "platform/x11/SharedImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

#ifdef ZB_HAVE_XSHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#endif

namespace zb {

#ifdef ZB_HAVE_XSHM

struct TSharedImage::TSegment {
  XShmSegmentInfo Info{};
  XImage* Image = nullptr;
  GC Context = nullptr;  // made with the first put, for windows of the image's depth
};

namespace {

bool attach_failed = false;

int NoteAttachFailure(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

// The pixel layout the image is written in: 0x00RRGGBB in 32 bits, little-endian.
bool Writable(const Visual* visual, int depth) {
  return std::endian::native == std::endian::little && visual->c_class == TrueColor &&
         depth == 24 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF;
}

// Attaches the segment to the server, with Xlib's error report of a refusal
// (a server on another machine, or another IPC namespace) caught.
bool Attach(Display* display, XShmSegmentInfo& info) {
  XSync(display, False);
  attach_failed = false;
  const auto previous = XSetErrorHandler(&NoteAttachFailure);
  const Bool sent = XShmAttach(display, &info);
  XSync(display, False);
  XSetErrorHandler(previous);
  return sent && !attach_failed;
}

}  // namespace

TSharedImage::TSharedImage(Display* display, int width, int height)
    : display_(display), width_(width), height_(height) {
  if (display == nullptr || width < 1 || height < 1 || !XShmQueryExtension(display)) return;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  if (!Writable(visual, depth)) return;
  auto segment = std::make_unique<TSegment>();
  XImage* image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment->Info,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return;
  if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst ||
      image->bytes_per_line % 4 != 0) {
    XDestroyImage(image);
    return;
  }
  XShmSegmentInfo& info = segment->Info;
  info.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                      IPC_CREAT | 0600);
  if (info.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  info.readOnly = False;
  const bool mapped = info.shmaddr != reinterpret_cast<char*>(-1);
#ifdef MADV_POPULATE_WRITE
  // The segment's pages made in one call now, not one fault at a time while
  // the first picture is put (a kernel without it leaves them to the faults).
  if (mapped)
    madvise(info.shmaddr, static_cast<std::size_t>(image->bytes_per_line) * height,
            MADV_POPULATE_WRITE);
#endif
  const bool attached = mapped && Attach(display, info);
  // Marked for removal at once: it goes when both sides have let go, even if
  // the program ends without this object's destructor.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (mapped) shmdt(info.shmaddr);
    XDestroyImage(image);
    return;
  }
  image->data = info.shmaddr;
  segment->Image = image;
  segment_ = std::move(segment);
}

TSharedImage::~TSharedImage() {
  if (!segment_) return;
  if (segment_->Context != nullptr) XFreeGC(display_, segment_->Context);
  XShmDetach(display_, &segment_->Info);
  XSync(display_, False);           // the server has let go before the memory goes
  segment_->Image->data = nullptr;  // the segment is not Xlib's to free
  XDestroyImage(segment_->Image);
  shmdt(segment_->Info.shmaddr);
}

bool TSharedImage::Ready() const {
  return segment_ != nullptr;
}

std::uint32_t* TSharedImage::Pixels() {
  return reinterpret_cast<std::uint32_t*>(segment_->Image->data);
}

std::ptrdiff_t TSharedImage::Stride() const {
  return segment_->Image->bytes_per_line / 4;
}

void TSharedImage::Put(unsigned long window, int x, int y, int w, int h, int to_x, int to_y) {
  const Window xid = window;
  // The toolkit's own context carries the clip of its last draw; this one has none.
  if (segment_->Context == nullptr) segment_->Context = XCreateGC(display_, xid, 0, nullptr);
  XShmPutImage(display_, xid, segment_->Context, segment_->Image, x, y, to_x, to_y,
               static_cast<unsigned>(w), static_cast<unsigned>(h), False);
}

bool TSharedImage::Get(unsigned long drawable, int x, int y, int w, int h) {
  if (!segment_ || w < 1 || h < 1 ||
      static_cast<long long>(w) * h > static_cast<long long>(Stride()) * height_)
    return false;
  // An image header of the area's size over the same segment: the server
  // fills as many pixels as the image it is given has.
  const int screen = DefaultScreen(display_);
  XImage* area = XShmCreateImage(
      display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
      segment_->Info.shmaddr, &segment_->Info, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (area == nullptr) return false;
  const bool read = XShmGetImage(display_, drawable, area, x, y, AllPlanes) != 0;
  area->data = nullptr;  // the segment is not Xlib's to free
  XDestroyImage(area);
  return read;
}

#else  // built without the MIT-SHM headers: never ready, the portable upload is used

struct TSharedImage::TSegment {};

TSharedImage::TSharedImage(_XDisplay* display, int width, int height)
    : display_(display), width_(width), height_(height) {}
TSharedImage::~TSharedImage() = default;
bool TSharedImage::Ready() const {
  return false;
}
std::uint32_t* TSharedImage::Pixels() {
  return nullptr;
}
std::ptrdiff_t TSharedImage::Stride() const {
  return 0;
}
void TSharedImage::Put(unsigned long, int, int, int, int, int, int) {}
bool TSharedImage::Get(unsigned long, int, int, int, int) {
  return false;
}

#endif

}  // namespace zb
