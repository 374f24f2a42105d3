// zorumi-icons ICON.ico OUTDIR NAME SIZE...
// zorumi-icons --ico ICON.ico OUT.ico SIZE...
// Writes the window icon as OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size, the
// icon theme's layout, or as one Windows icon file with a picture of each
// size; each enlarged by whole pixels (see ScaledIcon.h).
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
#include "tools/icons/IconFile.h"
#include "tools/icons/ScaledIcon.h"

namespace {

constexpr const char* kUsage =
    "usage: zorumi-icons ICON.ico OUTDIR NAME SIZE...\n"
    "       zorumi-icons --ico ICON.ico OUT.ico SIZE...";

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

// The sizes from `first` on; nothing when one is not a size.
std::optional<std::vector<int>> Sides(int first, int argc, char** argv, std::string& bad) {
  std::vector<int> sides;
  for (int i = first; i < argc; ++i) {
    const std::optional<int> side = ParseSide(argv[i]);
    if (!side) {
      bad = argv[i];
      return std::nullopt;
    }
    sides.push_back(*side);
  }
  return sides;
}

// Each size as the icon theme lays the files out: OUTDIR/<SIZE>x<SIZE>/apps/NAME.png.
std::optional<std::string> WriteThemeIcons(const zb::TIcon& icon,
                                           const std::filesystem::path& out_dir,
                                           const std::string& name, const std::vector<int>& sides) {
  for (int side : sides) {
    const zb::TScaledIcon scaled = zb::ScaleIcon(icon.Surface(), icon.Opaque(), side);
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::filesystem::path dir = out_dir / size / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path png = dir / (name + ".png");
    if (error || !zb::WriteBytesToFile(png.string(), zb::EncodePng(scaled.Surface, scaled.Alpha)))
      return "cannot write " + png.string();
  }
  return std::nullopt;
}

// Every size in one Windows icon file.
std::optional<std::string> WriteIconFile(const zb::TIcon& icon, const std::filesystem::path& out,
                                         const std::vector<int>& sides) {
  std::vector<zb::TIconFileImage> images;
  for (int side : sides) {
    if (side > 256) return "not a size of an icon file: " + std::to_string(side);
    const zb::TScaledIcon scaled = zb::ScaleIcon(icon.Surface(), icon.Opaque(), side);
    images.push_back(zb::TIconFileImage{side, zb::EncodePng(scaled.Surface, scaled.Alpha)});
  }
  if (!zb::WriteBytesToFile(out.string(), zb::EncodeIconFile(images)))
    return "cannot write " + out.string();
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ico = argc > 1 && std::string(argv[1]) == "--ico";
  const int first = ico ? 2 : 1;  // the icon read
  if (argc < first + (ico ? 3 : 4)) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  const std::filesystem::path icon_path = argv[first];
  std::string bad;
  const std::optional<std::vector<int>> sides = Sides(first + (ico ? 2 : 3), argc, argv, bad);
  if (!sides) return Fail("not a size: " + bad);

  std::ifstream file(icon_path, std::ios::binary);
  if (!file) return Fail("cannot read " + icon_path.string());
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  try {
    zb::TIcon icon;
    icon.LoadFromBytes(bytes);
    const std::optional<std::string> problem =
        ico ? WriteIconFile(icon, argv[first + 1], *sides)
            : WriteThemeIcons(icon, argv[first + 1], argv[first + 2], *sides);
    if (problem) return Fail(*problem);
  } catch (const std::exception& e) {
    return Fail(icon_path.string() + ": " + e.what());
  }
  return 0;
}
