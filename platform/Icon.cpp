// PLACEHOLDER until the ICO reader lands.
#include "platform/Icon.h"

namespace zb {
// LoadFromStream and ReadData both pass what ReadRest takes from the stream to LoadFromBytes,
// which raises EInvalidGraphic whatever the bytes; Assign defers to TGraphic.
void TIcon::LoadFromBytes(std::span<const std::uint8_t>) { throw EInvalidGraphic("ICO: not built yet"); }
void TIcon::LoadFromStream(TStream& s) { LoadFromBytes(ReadRest(s)); }
void TIcon::SaveToStream(TStream&) const {}
void TIcon::ReadData(TStream& s) { LoadFromBytes(ReadRest(s)); }
void TIcon::WriteData(TStream&) const {}
void TIcon::Assign(const TPersistent* source) { TGraphic::Assign(source); }
}  // namespace zb
