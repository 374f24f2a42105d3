// The replay trace: one line of name=value fields giving the game's whole
// state after a step, the players heard during it and the block grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/GameHarness.h"

namespace zb {

// The trace line for step `cmd` (init, keys, idle, menu, click, move, paint),
// without its newline. The sounds are those recorded since the harness's
// recorder was last cleared.
std::string TraceLine(std::string_view cmd, const TGameHarness& harness);

// A grid cell as one character: '.' for -1, '0'..'9', 'a'..'h' for 10..17,
// '?' for anything else.
char CellCode(std::int32_t value);

}  // namespace zb
