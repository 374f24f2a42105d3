// Stand-in sounds: small, valid RIFF WAVE images, distinct for each player.
#pragma once

#include <cstdint>
#include <vector>

namespace zb {

// A 16-bit mono PCM wave of `samples` samples at 22,050 per second: a square
// wave with a half period of `half_period` samples.
std::vector<std::uint8_t> MakeStandInWave(int samples, int half_period);

}  // namespace zb
