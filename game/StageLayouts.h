// The game's content: the points each block kind is worth and the ten stage
// layouts that fill the block grid.
#pragma once

#include <array>
#include <cstdint>

#include "game/Tuning.h"

namespace zb {

// 8 rows of 7 cells: -1 empty, 0 to 8 a block of that kind (9: a kind-0 block
// already struck, cleared by the first frame without points).
using TBlockGrid = std::array<std::array<std::int32_t, GridColumns>, GridRows>;

// Points of block kinds 0 to 8.
extern const std::array<std::int32_t, BlockKinds> BlockValues;

// Layouts of stages 1 to 10 (index 0 is stage 1).
extern const std::array<TBlockGrid, StageCount> StageLayouts;

}  // namespace zb
