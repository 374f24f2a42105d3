// Building small RIFF WAVE images in memory.
#include "tests/support/StandInSounds.h"

#include <string>

namespace zb {

namespace {

// Appends the characters without the terminating zero, because a RIFF tag is exactly four bytes.
void PutText(std::vector<std::uint8_t>& out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<std::uint8_t>(*p));
}

// Low byte first, as RIFF requires; bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeStandInWave(int samples, int half_period) {
  constexpr std::uint32_t kRate = 22050;
  const auto data_size = static_cast<std::uint32_t>(samples) * 2;
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF");
  // Counts all that follows this field: 4 for the form type, 24 for the format chunk, 8 for the
  // data header, then the samples. 300 samples give 636.
  Put32(out, 36 + data_size);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);          // PCM
  Put16(out, 1);          // mono
  Put32(out, kRate);      // samples per second
  Put32(out, kRate * 2);  // bytes per second
  Put16(out, 2);          // block alignment
  Put16(out, 16);         // bits per sample
  PutText(out, "data");
  Put32(out, data_size);
  for (int i = 0; i < samples; ++i) {
    // With a half period of 10, samples 0 to 9 are high and 10 to 19 low. Zero or less skips the
    // division and leaves every sample low.
    const bool high = half_period > 0 && (i / half_period) % 2 == 0;
    // The cast keeps the two's complement bits: -6000 becomes 0xE890, stored as 90 E8.
    Put16(out, static_cast<std::uint16_t>(high ? 6000 : -6000));
  }
  return out;
}

}  // namespace zb
