// The stored forms compiled into the program: the source defining the lookup is
// written at build time by zorumi-pack from assets/form.txt and its assets.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zb {

// The binary component stream of the stored form named `name` ("TFORM1" for
// the main window), or an empty span when the program carries none by that name.
std::span<const std::uint8_t> FindStoredForm(std::string_view name);

}  // namespace zb
