// libFuzzer target for replay scripts, which players and bug reports hand to
// the replay tool: any bytes either stop at a malformed line, named by its
// number and what is wrong, or run to the end. Runs are held to a few hundred
// steps, so that huge run and idle counts cost what fuzzing can afford.
// Seeds: fuzz/corpus/replay, the sample script and the replay tool's test scripts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/components/FormStream.h"
#include "platform/graphics/BmpFormat.h"
#include "replay/ReplayRun.h"
#include "storedform/StoredForm.h"

namespace {

constexpr std::int64_t kMaxSteps = 400;

// The game's stored form with lighter pictures: the image lists empty (a
// picture beyond a list draws nothing) and the title, the game-over lettering
// and its mask cut to one row each. Creating a game then decodes a few
// thousand pixels instead of 420,000, which the fuzzer's instrumentation makes
// slow; what the script runner and the game logic do is unchanged.
std::vector<std::uint8_t> LightForm() {
  zb::TComponentRecord root = zb::ParseFormStream(zb::FindStoredForm("TFORM1"));
  const std::vector<std::uint8_t> row = zb::EncodeBmp(zb::TPixelSurface(500, 1, 0), 24, {});
  std::string strip(4, '\0');  // "Bitmap.Data": the BMP file's length, then the file
  for (int i = 0; i < 4; ++i) strip[i] = static_cast<char>((row.size() >> (8 * i)) & 0xFF);
  strip.append(row.begin(), row.end());
  for (zb::TComponentRecord& child : root.Children) {
    auto& props = child.Properties;
    if (child.ClassName == "TImageList")
      std::erase_if(props, [](const zb::TPropertyRecord& p) { return p.Name == "Bitmap"; });
    if (child.ClassName == "TBitmapList")
      for (zb::TPropertyRecord& p : props)
        if (p.Name == "Bitmap.Data") p.Value = zb::TStreamValue::Binary(strip);
  }
  return zb::WriteFormStream(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> form = LightForm();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  zb::TReplayRun run(
      std::nullopt,
      [](const std::string& line) {
        if (!line.starts_with("cmd=")) __builtin_trap();
      },
      form);
  run.LimitSteps(kMaxSteps);
  const std::optional<zb::TReplayFailure> failure = zb::RunReplayScript(in, run);
  if (failure && (failure->LineNumber < 1 || failure->Message.empty())) __builtin_trap();
  return 0;
}
