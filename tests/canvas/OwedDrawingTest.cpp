// Drawings owed and written at once leave the surface as drawing each in its
// turn does, whichever of them were dropped or joined on the way; a bar moved
// frame after frame owes about one frame's drawings.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/OwedDrawing.h"

namespace zb {
namespace {

using TDrawing = TOwedDrawing::TDrawing;

constexpr int kW = 24;
constexpr int kH = 16;
constexpr int kPicW = 6;
constexpr int kPicH = 5;

// A picture's pixels and, for its masked form, which of them are opaque: a
// narrow head over a full-width body, with a hole in the body.
struct TTestPicture {
  std::vector<TColor> Colour;
  std::vector<std::uint8_t> Opaque;
  TOpaqueRuns Runs;

  explicit TTestPicture(int seed) {
    for (int y = 0; y < kPicH; ++y) {
      for (int x = 0; x < kPicW; ++x) {
        Colour.push_back(RGB(seed * 40 + x, y * 30, 200));
        const bool head = x >= 2 && x < 4;
        Opaque.push_back(y < 2 ? head : !(y == 3 && x == 1));
      }
    }
    Runs = TOpaqueRuns(Colour.data(), Opaque.data(), kPicW, kPicH, kPicW);
  }
};

// Draws `d` on `s` pixel by pixel, by the drawing rule read from the
// picture's own pixels and mask.
void DrawInTurn(TPixelSurface& s, const TDrawing& d, const TTestPicture& picture) {
  for (int y = d.Part.Top; y < d.Part.Bottom; ++y) {
    for (int x = d.Part.Left; x < d.Part.Right; ++x) {
      if (d.Rows == nullptr && d.Runs == nullptr) {
        s.At(x, y) = d.Colour;
        continue;
      }
      const std::size_t i = static_cast<std::size_t>(y - d.Y) * kPicW + (x - d.X);
      if (d.Runs == nullptr || picture.Opaque[i]) s.At(x, y) = picture.Colour[i];
    }
  }
}

// What `d` writes, bounded: all of its part, or its opaque runs within it.
TRect WrittenBy(const TDrawing& d) {
  if (d.Runs == nullptr) return d.Part;
  TRect written;
  ForEachRunWithin(*d.Runs, d.X, d.Y, d.Part, [&](int y, int left, int right, const TColor*) {
    written = Union(written, TRect{left, y, right, y + 1});
  });
  return written;
}

TEST(OwedDrawing, WritesWhatDrawingInTurnWrites) {
  const TTestPicture picture(1);
  std::mt19937 rng(20270102);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Few places and sizes, so that edges meet and drawings cover each other.
  const int places[] = {-2, 0, 2, 3, 6, 8, 9, 12, 18, 20};
  const int sizes[] = {2, 3, 4, 6};
  const TColor colours[] = {RGB(10, 10, 10), RGB(250, 0, 0)};
  int dropped_or_joined = 0;
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    TPixelSurface in_turn(kW, kH, RGB(1, 2, 3));
    for (int i = 0; i < kW * kH; ++i) in_turn.Data()[i] = RGB(i & 0xFF, 7, 9);
    TPixelSurface owed_on = in_turn;
    TOwedDrawing owed;
    // Every other round asks for the count after each drawing, so that each
    // is checked as it comes; the others only now and then, so that the
    // checks run over many drawings at once, the last of them at the writing.
    const bool count_each = round % 2 == 0;
    const int count = 1 + pick(30);
    for (int step = 0; step < count; ++step) {
      TDrawing d;
      d.X = places[pick(10)];
      d.Y = places[pick(8)];
      const int kind = pick(3);
      TRect box = Bounds(d.X, d.Y, kPicW, kPicH);
      if (kind == 0) {
        box = Bounds(d.X, d.Y, sizes[pick(4)], sizes[pick(4)]);
        d.Colour = colours[pick(2)];
      } else if (kind == 1) {
        d.Rows = picture.Colour.data();
        d.Stride = kPicW;
      } else {
        d.Runs = &picture.Runs;
      }
      // Now and then cut by a clip, as a canvas hands on a clipped part.
      TRect clip{0, 0, kW, kH};
      if (pick(4) == 0) clip = Bounds(places[pick(10)], places[pick(8)], 8, 6);
      d.Part = Intersect(Intersect(box, clip), TRect{0, 0, kW, kH});
      if (d.Part.IsEmpty()) continue;
      d.Written = WrittenBy(d);
      DrawInTurn(in_turn, d, picture);
      if (count_each) {
        const std::size_t before = owed.Count();
        owed.Add(d);
        if (owed.Count() <= before) ++dropped_or_joined;
      } else {
        owed.Add(d);
        if (pick(8) == 0) owed.Count();
      }
    }
    owed.WriteOn(owed_on);
    EXPECT_TRUE(owed.Empty());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(owed_on.At(x, y), in_turn.At(x, y)) << x << "," << y;
  }
  EXPECT_GT(dropped_or_joined, 150);  // of the rounds that count after each drawing
}

// The game's bar: its head's part of the top rows and the full width below
// erased, then the masked bar drawn where it moved to, frame after frame.
TEST(OwedDrawing, AMovingBarOwesAboutOneFrame) {
  const TTestPicture bar(2);
  TPixelSurface in_turn(kW, kH, RGB(0, 0, 40));
  TPixelSurface owed_on = in_turn;
  TOwedDrawing owed;
  const TColor back = RGB(0, 0, 40);
  int x = 0, move = 1;
  const int top = 8;
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    const TDrawing steps[] = {
        {TRect{x + 2, top, x + 4, top + kPicH}, {}, back},
        {TRect{x, top + 2, x + kPicW, top + kPicH}, {}, back},
    };
    for (TDrawing d : steps) {
      d.Written = d.Part;
      DrawInTurn(in_turn, d, bar);
      owed.Add(d);
    }
    if (x + move < 0 || x + move + kPicW > kW) move = -move;
    x += move;
    TDrawing drawn{Bounds(x, top, kPicW, kPicH), {}, 0, x, top, nullptr, 0, &bar.Runs};
    drawn.Written = WrittenBy(drawn);
    DrawInTurn(in_turn, drawn, bar);
    owed.Add(drawn);
    ASSERT_LE(owed.Count(), 3u);
  }
  owed.WriteOn(owed_on);
  for (int y = 0; y < kH; ++y)
    for (int px = 0; px < kW; ++px)
      ASSERT_EQ(owed_on.At(px, y), in_turn.At(px, y)) << px << "," << y;
}

}  // namespace
}  // namespace zb
