// The C++ source that carries a packed stored form in the program: the stream
// as a byte array and FindStoredForm (storedform/StoredForm.h) to look it up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zb {

// The source text: `stream` as an array, 16 bytes a line, found by
// FindStoredForm(`resource_name`); `origin` is named in its opening comment.
// `resource_name` is an identifier.
std::string EmbedSource(std::string_view resource_name, std::span<const std::uint8_t> stream,
                        std::string_view origin);

}  // namespace zb
