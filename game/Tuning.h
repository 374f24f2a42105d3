// The game's tuning constants: playfield geometry, speeds and screen places.
// Every value is a 32-bit signed integer, in pixels or frames.
#pragma once

#include <cstdint>

namespace zb {

constexpr std::int32_t FieldWidth = 500;  // the ball's right edge stays below it, the bar's at or below
constexpr std::int32_t LostLine = 450;    // a ball whose top reaches this y is lost
constexpr std::int32_t BlockWidth = 64;
constexpr std::int32_t BlockHeight = 30;
constexpr std::int32_t BlockGapX = 6;  // column pitch 70
constexpr std::int32_t BlockGapY = 1;  // row pitch 31
constexpr std::int32_t GridLeft = 7;   // x of column 1's left edge
constexpr std::int32_t GridTop = 64;   // y of row 1's top edge
constexpr std::int32_t BarWidth = 80;
constexpr std::int32_t BarHeight = 55;
constexpr std::int32_t BarTop = 390;  // the bar's top edge and its upper contact line
constexpr std::int32_t BarStep = 6;   // pixels per frame while an arrow key is held
constexpr std::int32_t BallWidth = 16;
constexpr std::int32_t BallHeight = 16;  // also the pitch of the spare-ball column
constexpr std::int32_t ServeX = 200;
constexpr std::int32_t ServeY = 320;
constexpr std::int32_t SlowSpeed = 3;   // serve speed; slow horizontal speed after a bar hit
constexpr std::int32_t FastSpeed = 5;   // fast horizontal speed after a bar hit
constexpr std::int32_t ServeDelay = 40;  // frames a served ball waits before moving
constexpr std::int32_t DigitWidth = 12;  // pitch of the counter digits
constexpr std::int32_t ScoreX = 380, ScoreY = 475;
constexpr std::int32_t HiScoreX = 4, HiScoreY = 470;
constexpr std::int32_t LivesX = 479, LivesY = 460;

// The bar's lower contact line lies this far below its upper one.
constexpr std::int32_t LowerContactDrop = 14;
// Width cut from the bar's upper contact line on the side it does not face.
constexpr std::int32_t FacingInset = 44;

// Milliseconds between frames.
constexpr std::uint32_t FramePeriod = 12;

constexpr std::int32_t GridRows = 8;
constexpr std::int32_t GridColumns = 7;
constexpr std::int32_t StageCount = 10;
constexpr std::int32_t BlockKinds = 9;

}  // namespace zb
