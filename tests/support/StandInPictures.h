// Stand-in pictures of the sizes, counts, masks and opaque areas the game
// relies on, drawn in code, with colours that tests can tell apart.
#pragma once

#include <memory>

#include "platform/Bitmap.h"
#include "platform/ImageList.h"

namespace zb {

// Colours of the stand-in pictures.
TColor StandInBlockColour(int kind);   // kind 0..8, the whole 64 by 30 tile
TColor StandInBarColour(int frame);    // frame 0..3, every opaque pixel
TColor StandInDigitColour(int digit);  // digit 0..9, the glyph's pixels
constexpr TColor StandInBallColour = RGB(255, 255, 255);
constexpr TColor StandInTitleGround = RGB(121, 196, 113);
constexpr TColor StandInTitleInk = RGB(199, 226, 159);
constexpr TColor StandInLetteringColour = RGB(201, 227, 162);
constexpr TColor StandInButtonBorder = RGB(0, 160, 97);
constexpr TColor StandInButtonFace = RGB(199, 226, 159);
constexpr TColor StandInButtonHighlight = RGB(254, 249, 157);

// Opaque widths of the ball's 16 rows, centred.
constexpr int BallRowWidths[16] = {6, 10, 12, 14, 14, 16, 16, 16, 16, 16, 16, 14, 14, 12, 10, 6};

// Fill an empty list of the right picture size with the stand-in pictures.
void AddStandInBlocks(TImageList& list);  // 9 of 64 by 30, all opaque
void AddStandInBall(TImageList& list);    // 1 of 16 by 16, the disc
// 4 of 80 by 55: rows 0 to 13 opaque only within the 36 columns of the facing
// side (44..79 for pictures 0 and 1, 0..35 for 2 and 3), below that the body.
void AddStandInBars(TImageList& list);
void AddStandInDigits(TImageList& list);  // 11 of 12 by 20, 10 all black

// Whether pixel (x, y) of bar picture `frame` is opaque.
bool StandInBarOpaque(int frame, int x, int y);

std::unique_ptr<TBitmap> MakeStandInTitle();      // 500 by 500
std::unique_ptr<TBitmap> MakeStandInLettering();  // 500 by 140, lettering on black
std::unique_ptr<TBitmap> MakeStandInMask();  // its mask: black on the lettering, white elsewhere
std::unique_ptr<TBitmap> MakeStandInButton(bool highlighted);  // 200 by 40

// Whether pixel (x, y) of the lettering picture is lettering.
bool StandInLetteringAt(int x, int y);

// The digit picture drawn in the 12 by 20 cell at (x, y) of `canvas`: 0..9,
// 10 for the blank, -1 for anything else.
int ReadStandInDigit(const TCanvas& canvas, int x, int y);

}  // namespace zb
