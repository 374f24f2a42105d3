// zb-frame-floor: the least a window paced like the game's can cost here, for
// scripts/measure-play.sh --floor. The same window (menu bar, client area at a
// whole scale, class zorumi-block), the same event loop (waits until the next
// 12 ms frame is due, the keyboard's events dispatched), and each frame a
// square the ball's size moved on and put through shared memory; no game.
// Alt+G then X closes it; ZB_FRAME_LOG=FILE logs each frame's time as the
// game does.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fltk/Display.h"
#include "platform/graphics/PixelVectors.h"
#include "platform/host/MonotonicClock.h"
#include "platform/x11/SharedImage.h"

namespace {

constexpr int kClient = 500;        // the game's client area, square, at scale 1
constexpr int kMenuBarHeight = 25;  // at scale 1
constexpr std::int64_t kFramePeriodMs = 12;
constexpr int kSquare = 22;  // the ball and the trail it leaves in a frame, at scale 1
constexpr int kStep = 3;     // how far it moves a frame, at scale 1
constexpr std::uint32_t kBackground = 0x00FFFFFF;
constexpr std::uint32_t kSquareColour = 0x00C03020;

bool close_requested = false;

void Close(Fl_Widget*, void*) {
  close_requested = true;
}

// Four pixels a store, as the game's own fills write them: the least a fill
// can cost.
void Fill(zb::TSharedImage& image, int x, int y, int w, int h, std::uint32_t colour) {
  const zb::TPixels4 four = {colour, colour, colour, colour};
  for (int row = y; row < y + h; ++row) {
    std::uint32_t* p = image.Pixels() + row * image.Stride() + x;
    int i = 0;
    for (; i + 4 <= w; i += 4) zb::Store4(p + i, four);
    for (; i < w; ++i) p[i] = colour;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) scale = std::atoi(argv[2]);
  if (scale < 1 || scale > 4) {
    std::fprintf(stderr, "usage: zb-frame-floor [--scale 1-4]\n");
    return 2;
  }
  const std::string display_error = zb::OpenDisplay();
  if (!display_error.empty()) {
    std::fprintf(stderr, "zb-frame-floor: %s\n", display_error.c_str());
    return 1;
  }
  const int side = kClient * scale, bar = kMenuBarHeight * scale;
  Fl_Window window(side, side + bar, "frame floor");
  window.xclass("zorumi-block");
  Fl_Menu_Bar menu(0, 0, side, bar);
  menu.add("&Game/E&xit", 0, &Close);
  window.end();
  window.callback(&Close);
  window.show();

  zb::TSharedImage image(fl_display, side, side);
  if (!image.Ready()) {
    std::fprintf(stderr, "zb-frame-floor: the X server offers no shared-memory image\n");
    return 1;
  }
  Fill(image, 0, 0, side, side, kBackground);
  std::vector<std::int64_t> frames;
  frames.reserve(1 << 16);
  int x = 0, y = 0, dx = kStep, dy = kStep;
  std::int64_t due_ms = zb::TMonotonicClock::NowMilliseconds();
  while (!close_requested && window.shown()) {
    const std::int64_t now_us = zb::TMonotonicClock::NowMicroseconds();
    if (now_us < due_ms * 1000) {
      Fl::wait(static_cast<double>(due_ms * 1000 - now_us) / 1e6);
      continue;
    }
    // A frame, counted in whole milliseconds like the game's.
    due_ms = now_us / 1000 + kFramePeriodMs;
    if (frames.size() < frames.capacity()) frames.push_back(now_us);
    const int old_x = x, old_y = y;
    if (x + dx < 0 || x + dx + kSquare > kClient) dx = -dx;
    if (y + dy < 0 || y + dy + kSquare > kClient) dy = -dy;
    x += dx;
    y += dy;
    Fill(image, old_x * scale, old_y * scale, kSquare * scale, kSquare * scale, kBackground);
    Fill(image, x * scale, y * scale, kSquare * scale, kSquare * scale, kSquareColour);
    const int left = std::min(x, old_x), top = std::min(y, old_y);
    const int w = (kSquare + std::abs(dx)) * scale, h = (kSquare + std::abs(dy)) * scale;
    image.Put(fl_xid(&window), left * scale, top * scale, w, h, left * scale, bar + top * scale);
    // The put leaves with the flush Fl::wait makes before it sleeps.
  }
  window.hide();
  if (const char* log = std::getenv("ZB_FRAME_LOG"); log != nullptr && *log != '\0') {
    std::FILE* f = std::fopen(log, "w");
    if (f == nullptr) return 1;
    for (const std::int64_t t : frames) std::fprintf(f, "%" PRId64 "\n", t);
    std::fclose(f);
  }
  return 0;
}
