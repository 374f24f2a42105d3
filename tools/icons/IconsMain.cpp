// zorumi-icons ICON.ico OUTDIR NAME SIZE...
// Writes the window icon as OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size, the
// icon theme's layout, each enlarged by whole pixels (see ScaledIcon.h).
// Exit codes: 0 done, 1 bad usage or a file that cannot be read or written.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/graphics/Icon.h"
#include "platform/graphics/PngFile.h"
#include "tools/icons/ScaledIcon.h"

namespace {

constexpr const char* kUsage = "usage: zorumi-icons ICON.ico OUTDIR NAME SIZE...";

int Fail(const std::string& problem) {
  std::fprintf(stderr, "zorumi-icons: %s\n", problem.c_str());
  return 1;
}

std::optional<int> ParseSide(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > zb::kMaxIconSide * 4) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  const std::filesystem::path icon_path = argv[1];
  const std::filesystem::path out_dir = argv[2];
  const std::string name = argv[3];
  std::vector<int> sides;
  for (int i = 4; i < argc; ++i) {
    const std::optional<int> side = ParseSide(argv[i]);
    if (!side) return Fail(std::string("not a size: ") + argv[i]);
    sides.push_back(*side);
  }

  std::ifstream file(icon_path, std::ios::binary);
  if (!file) return Fail("cannot read " + icon_path.string());
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  try {
    zb::TIcon icon;
    icon.LoadFromBytes(bytes);
    for (int side : sides) {
      const zb::TScaledIcon scaled = zb::ScaleIcon(icon.Surface(), icon.Opaque(), side);
      const std::string size = std::to_string(side) + "x" + std::to_string(side);
      const std::filesystem::path dir = out_dir / size / "apps";
      std::error_code error;
      std::filesystem::create_directories(dir, error);
      const std::filesystem::path png = dir / (name + ".png");
      if (error || !zb::WriteBytesToFile(png.string(), zb::EncodePng(scaled.Surface, scaled.Alpha)))
        return Fail("cannot write " + png.string());
    }
  } catch (const std::exception& e) {
    return Fail(icon_path.string() + ": " + e.what());
  }
  return 0;
}
