// libFuzzer target for the packer's manifest: a text form whose binary values
// name asset files in the game's assets folder. Any text either stops with an
// error that names the manifest (and its line and column where one applies),
// or packs into a stream that the stream reader takes back.
// Seeds: the game's own manifest (assets/form.txt) and fuzz/corpus/manifest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/components/FormStream.h"
#include "storedform/FormPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zb::TPackedForm packed;
  try {
    packed = zb::PackForm(text, ZB_ASSETS_DIR, "form.txt");
  } catch (const zb::EPackError& e) {
    if (!std::string_view(e.what()).starts_with("form.txt:") || e.Reason().empty())
      __builtin_trap();
    return 0;
  }
  if (packed.ResourceName.empty()) __builtin_trap();
  zb::ParseFormStream(packed.Stream);  // raises (and so fails) for a stream it cannot read
  return 0;
}
