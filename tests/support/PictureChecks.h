// What the game's pictures, as the stored form loads them, leave on a canvas:
// a picture drawn over a ground, plain areas, and counters read back.
#pragma once

#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"

namespace zb {

// The colour pixel (px, py) of picture `index` of `list` shows when drawn over
// `below`: its own where it is opaque (every pixel of an unmasked list),
// `below` where it is transparent.
TColor DrawnPixel(const TImageList& list, int index, int px, int py, TColor below);

// Pixels of `canvas` in the rectangle of picture `index` of `list` drawn at
// (x, y) that differ from that picture drawn over `ground`. Parts of the
// rectangle off the canvas are not looked at.
int PictureMismatches(const TCanvas& canvas, const TImageList& list, int index, int x, int y,
                      TColor ground = clGreen);

// Pixels of `canvas` within `area` that are not `colour`, leaving out those
// inside `except`. Parts of `area` off the canvas are not looked at.
int PixelsNot(const TCanvas& canvas, const TRect& area, TColor colour, const TRect& except = {});

// Whether picture `index` of `list` differs anywhere from itself drawn over
// `ground` made plain: false when the picture would look the same as the
// ground it is drawn on, so that a check of it could not fail.
bool StandsOut(const TImageList& list, int index, TColor ground = clGreen);

// The picture of `digits` that fills the cell of its size at (x, y) exactly:
// 0 to 9, 10 for the blank; -1 when none does or more than one does.
int ReadDigit(const TCanvas& canvas, const TImageList& digits, int x, int y);

// The eight places of the counter at (x, y): '0' to '9', '_' for a blank, '?'
// for a place that shows no digit picture.
std::string ReadCounter(const TCanvas& canvas, const TImageList& digits, int x, int y);

}  // namespace zb
