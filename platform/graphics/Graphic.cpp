// Pictures in general: the stored "Data" property and the framing helpers.
#include "platform/graphics/Graphic.h"

namespace zb {

// Registers a picture's stored form and moves raw byte blocks between streams and vectors. The
// "Data" property calls the class's own ReadData and WriteData, and a picture with no width or
// height reports that it has nothing to store. The helpers give two framings: everything up to the
// stream's end, or a block behind a 4-byte length.
void TGraphic::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, !Empty());
}

std::vector<std::uint8_t> ReadRest(TStream& stream) {
  const std::int64_t n = stream.Size() - stream.Position();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n > 0 ? n : 0));
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

std::vector<std::uint8_t> ReadSizedBlock(TStream& stream) {
  std::uint8_t len[4];
  stream.ReadBuffer(len, 4);
  const std::uint32_t n = static_cast<std::uint32_t>(len[0]) | (std::uint32_t{len[1]} << 8) |
                          (std::uint32_t{len[2]} << 16) | (std::uint32_t{len[3]} << 24);
  // Checked before the vector is sized, so a length of 0xFFFFFFFF on a short stream raises instead
  // of first asking for 4 GB.
  if (n > stream.Size() - stream.Position()) throw EStreamError("Stream read error");
  std::vector<std::uint8_t> bytes(n);
  if (n > 0) stream.ReadBuffer(bytes.data(), n);
  return bytes;
}

void WriteSizedBlock(TStream& stream, std::span<const std::uint8_t> bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  const std::uint8_t len[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                               static_cast<std::uint8_t>(n >> 16),
                               static_cast<std::uint8_t>(n >> 24)};
  stream.WriteBuffer(len, 4);
  if (n > 0) stream.WriteBuffer(bytes.data(), n);
}

}  // namespace zb
