// Helpers of the stream tests: byte strings built piece by piece (short strings,
// little-endian numbers), and a whole stream around a few properties.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace zb::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The bytes of `s`, no length.
inline Bytes Raw(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
// A short string: a length byte, then the bytes.
inline Bytes S(const std::string& s) {
  Bytes b(s.size() + 1);
  b[0] = static_cast<std::uint8_t>(s.size());
  std::copy(s.begin(), s.end(), b.begin() + 1);
  return b;
}
inline Bytes U16(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}
inline Bytes U32(std::uint32_t v) {
  return Cat({U16(v & 0xFFFF), U16(v >> 16)});
}
inline Bytes U64(std::uint64_t v) {
  return Cat({U32(static_cast<std::uint32_t>(v)), U32(static_cast<std::uint32_t>(v >> 32))});
}

// "TPF0", a record of class `cls` named `name` holding `props` (name and value
// bytes, already joined), no children.
inline Bytes OneRecord(const std::string& cls, const std::string& name, const Bytes& props) {
  return Cat({Raw("TPF0"), S(cls), S(name), props, {0x00, 0x00}});
}

inline std::span<const std::uint8_t> Span(const Bytes& b) {
  return b;
}

inline std::string Text(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace zb::test
