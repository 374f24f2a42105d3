// The replay trace: one line of name=value fields giving the game's whole
// state after a step, the players heard during it and the block grid. The
// replay tool prints it after every step; a recording ends on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/Form1.h"

namespace zb {

// The trace line for step `cmd` (init, keys, idle, menu, click, move, paint)
// of `game`, without its newline: `now` is the tick counter's value, `sounds`
// the images of the sounds started during the step, oldest first.
std::string TraceLine(std::string_view cmd, std::uint32_t now, const TForm1& game,
                      std::span<const std::uint8_t* const> sounds);

// A grid cell as one character: '.' for -1, '0'..'9', 'a'..'h' for 10..17,
// '?' for anything else.
char CellCode(std::int32_t value);

}  // namespace zb
