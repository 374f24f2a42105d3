// The bitmap strip: frame geometry through its setters, the reset when the
// bitmap changes, and Draw on both paths with its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/BitmapList.h"
#include "platform/components/Exceptions.h"

namespace zb {
namespace {

// A colour that names its column, never the canvas background below.
TColor ColumnColor(int x) {
  // The low byte of the column goes into red and the rest into green, so columns past 255 stay
  // distinct: column 332 gives RGB(76, 1, 0x40). The fixed blue of 0x40 keeps every column apart
  // from a background whose blue is 3.
  return RGB(x & 0xFF, x >> 8, 0x40);
}
constexpr TColor kBackground = RGB(1, 2, 3);

// A strip `width` pixels wide and 2 tall whose every column has its own colour.
void LoadStrip(TBitmapList& list, int width) {
  TBitmap picture(width, 2);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < 2; ++y) picture.Canvas().SetPixel(x, y, ColumnColor(x));
  // The picture is destroyed when this returns, so the list must hold pixels of its own for later
  // draws. Loading also resets the strip to one frame, so frame counts have to be set after this
  // call.
  list.SetBitmap(&picture);
}

// The handler captures this counter's address, so the counter must stay where it is for as long as
// the list can fire the event.
struct Counter {
  int calls = 0;
  TObject* sender = nullptr;
  TNotifyEvent Event() {
    return TNotifyEvent([this](TObject* s) {
      ++calls;
      sender = s;
    });
  }
};

TEST(BitmapList, SettersKeepFramesWithinTheBitmap) {
  enum Prop { N, W };
  struct Set {
    Prop prop;
    int value;
  };
  // The sets of a case run in order on one list, so a refused value must leave the earlier result
  // standing. Frame count and width follow from each other by whole division: 500 / 3 gives 166
  // with two columns over. In the stored order case, 4 frames make the width 62, then width 60
  // gives 250 / 60, which is 4 again.
  const struct {
    const char* name;
    int bitmap_width;  // 0: empty bitmap
    std::vector<Set> sets;
    int num_images;
    int width;
  } cases[] = {
      {"three frames of 166, two columns left over", 500, {{N, 3}}, 3, 166},
      {"width 166", 500, {{W, 166}}, 3, 166},
      {"width 499: one frame, last column outside", 500, {{W, 499}}, 1, 499},
      {"one frame a column", 500, {{N, 500}}, 500, 1},
      {"more frames than columns ignored", 500, {{N, 3}, {N, 501}}, 3, 166},
      {"width past the bitmap ignored", 500, {{N, 3}, {W, 501}}, 3, 166},
      {"zero and negative ignored", 500, {{N, 3}, {N, 0}, {N, -2}, {W, 0}, {W, -1}}, 3, 166},
      {"stored order: NumImages 4 then Width 60", 250, {{N, 4}, {W, 60}}, 4, 60},
      {"empty bitmap ignores both", 0, {{N, 3}, {W, 10}, {N, 1}}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmapList list(nullptr);
    if (c.bitmap_width > 0) LoadStrip(list, c.bitmap_width);
    Counter changes;
    // Attached after the strip is loaded, since loading is itself a change and would be counted.
    list.OnChange = changes.Event();
    for (const Set& s : c.sets) {
      if (s.prop == N)
        list.SetNumImages(s.value);
      else
        list.SetWidth(s.value);
    }
    EXPECT_EQ(list.NumImages(), c.num_images);
    EXPECT_EQ(list.Width(), c.width);
    EXPECT_EQ(changes.calls, 0) << "setters never fire OnChange";
  }
}

TEST(BitmapList, ANewPictureResetsTheStripAndFiresOnChangeOnce) {
  TBitmapList list(nullptr);
  LoadStrip(list, 240);
  list.SetTransparent(true);
  // Four frames of 60 columns, so that a reset to one frame of 240 shows in both values.
  list.SetNumImages(4);
  Counter changes;
  list.OnChange = changes.Event();

  // With the size unchanged, the reset can't come from comparing dimensions.
  TBitmap same_size(240, 2, clRed);
  list.SetBitmap(&same_size);
  EXPECT_EQ(list.NumImages(), 1);
  EXPECT_EQ(list.Width(), 240);
  EXPECT_EQ(list.Height(), 2);
  EXPECT_TRUE(list.Transparent());
  EXPECT_EQ(changes.calls, 1);
  EXPECT_EQ(changes.sender, &list);

  // Drawing on the bitmap's own canvas is a change too.
  list.SetNumImages(4);
  list.Bitmap()->Canvas().SetPixel(0, 0, clBlue);
  EXPECT_EQ(list.NumImages(), 1);
  EXPECT_EQ(list.Width(), 240);
  EXPECT_EQ(changes.calls, 2);

  // Its own bitmap given back is a new picture as well.
  list.SetNumImages(4);
  // Source and target are the same bitmap here; the blue pixel drawn just before must survive the
  // assignment.
  list.SetBitmap(list.Bitmap());
  EXPECT_EQ(list.NumImages(), 1);
  EXPECT_EQ(list.Width(), 240);
  EXPECT_EQ(list.Bitmap()->Canvas().Pixel(0, 0), clBlue);
  EXPECT_EQ(changes.calls, 3);

  // Null empties the bitmap, yet the frame count goes to 1 and not 0.
  list.SetBitmap(nullptr);
  EXPECT_TRUE(list.Bitmap()->Empty());
  EXPECT_EQ(list.NumImages(), 1);
  EXPECT_EQ(list.Width(), 0);
  EXPECT_EQ(changes.calls, 4);
}

// Index 7 on an empty list would fail both checks, so its message shows which one runs first.
TEST(BitmapList, DrawRefusesEmptyBeforeABadIndex) {
  const struct {
    const char* name;
    bool loaded;
    int index;
    const char* message;
  } cases[] = {
      {"empty, index 0", false, 0, "TBitmapList: Empty"},
      {"empty, index past the frames", false, 7, "TBitmapList: Empty"},
      {"empty, negative index", false, -1, "TBitmapList: Empty"},
      {"index equal to NumImages", true, 3, "TBitmapList: Invalid Index"},
      {"index far past", true, 1000000, "TBitmapList: Invalid Index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmapList list(nullptr);
    if (c.loaded) {
      LoadStrip(list, 500);
      list.SetNumImages(3);
    }
    // A completed transparent draw leaves the brush clear, so a brush still solid afterwards shows
    // that the refusal came before the canvas was touched.
    list.SetTransparent(true);
    TPixelSurface surface(600, 4, kBackground);
    TCanvas canvas(surface);
    try {
      list.Draw(canvas, 0, 0, c.index);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(canvas.Brush().Style(), bsSolid) << "nothing changes when Draw raises";
    EXPECT_EQ(surface.At(0, 0), kBackground);
  }
}

TEST(BitmapList, DrawCopiesOneFrameUnderTheCanvasCopyMode) {
  const struct {
    TCopyMode mode;
    TColor (*combine)(TColor dest, TColor src);
  } modes[] = {
      {cmSrcCopy, [](TColor, TColor s) { return s; }},
      {cmSrcAnd, [](TColor d, TColor s) { return d & s; }},
      {cmSrcPaint, [](TColor d, TColor s) { return d | s; }},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(static_cast<int>(m.mode));
    TBitmapList list(nullptr);
    LoadStrip(list, 500);
    list.SetNumImages(3);  // frames of 166: frame 2 is columns 332 to 497
    TPixelSurface surface(300, 5, kBackground);
    TCanvas canvas(surface);
    canvas.SetCopyMode(m.mode);
    list.Draw(canvas, 10, 1, 2);
    for (int x = 0; x < 300; ++x) {
      const bool inside = x >= 10 && x < 176;
      for (int y = 0; y < 5; ++y) {
        // Frame 2 starts at column 332 and lands at x 10, so x 10 shows column 332 and x 175 shows
        // column 497. The two rows of the strip land on y 1 and 2.
        const TColor want = inside && y >= 1 && y < 3
                                ? m.combine(kBackground, ColumnColor(332 + x - 10))
                                : kBackground;
        ASSERT_EQ(surface.At(x, y), want) << "at " << x << "," << y;
      }
    }
    EXPECT_EQ(canvas.CopyMode(), m.mode);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);

    // A negative index passes the index check and draws nothing.
    TPixelSurface untouched(300, 5, kBackground);
    TCanvas other(untouched);
    list.Draw(other, 0, 0, -1);
    EXPECT_EQ(untouched.At(0, 0), kBackground);
    // Stronger than comparing colours: no area may even be recorded as changed.
    EXPECT_TRUE(other.Changed().Empty());
  }
}

TEST(BitmapList, TransparentDrawSkipsTheKeyColourAndLeavesTheBrushClear) {
  // Two frames of 4 by 2; the key colour is frame 0's bottom-left pixel (green),
  // and frame 1 holds it in two places.
  TBitmap picture(8, 2, clRed);
  picture.Canvas().SetPixel(0, 1, clLime);
  picture.Canvas().SetPixel(5, 0, clLime);
  picture.Canvas().SetPixel(6, 1, clLime);
  picture.Canvas().SetPixel(7, 1, clBlue);
  TBitmapList list(nullptr);
  list.SetBitmap(&picture);
  list.SetNumImages(2);
  list.SetTransparent(true);

  for (bool key_set : {false, true}) {
    SCOPED_TRACE(key_set ? "transparent colour set on the bitmap" : "bottom-left pixel");
    if (key_set) {
      list.Bitmap()->SetTransparentColor(clBlue);  // not drawing: the strip stays
    }
    TPixelSurface surface(6, 3, kBackground);
    TCanvas canvas(surface);
    // If this mode leaked in, red over the background would come out as RGB(1, 0, 0) instead of
    // plain red.
    canvas.SetCopyMode(cmSrcAnd);  // plays no part on this path
    list.Draw(canvas, 1, 1, 1);
    const TColor key = key_set ? clBlue : clLime;
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 2; ++y) {
        // Frame 1 begins at column 4. With lime as key, its pixels (1, 0) and (2, 1) keep the
        // background and the blue at (3, 1) is drawn; with blue as key, the limes are drawn and
        // (3, 1) is skipped.
        const TColor src = picture.Surface().At(4 + x, y);
        EXPECT_EQ(surface.At(1 + x, 1 + y), src == key ? kBackground : src)
            << "at " << x << "," << y;
      }
    EXPECT_EQ(surface.At(0, 0), kBackground);
    EXPECT_EQ(canvas.Brush().Style(), bsClear);
    EXPECT_EQ(canvas.CopyMode(), cmSrcAnd);
  }
}

}  // namespace
}  // namespace zb
