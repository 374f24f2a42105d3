// zorumi-pack: packs the manifest and its asset files into the stored form's
// binary stream and the C++ source that embeds it. Exit codes: 0 done, 1 a
// manifest or asset that cannot be packed (or an output not written), 2 usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "storedform/EmbedSource.h"
#include "storedform/FormPack.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Writes through a file beside `path`, renamed into place once complete, so
// that a failed run never leaves a half-written output.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::filesystem::path temp = path;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zorumi-pack MANIFEST OUT.bin OUT.cpp\n";
    return kUsage;
  }
  const std::filesystem::path manifest = argv[1];
  zb::TPackedForm packed;
  try {
    packed = zb::PackFormFile(manifest);
  } catch (const zb::EPackError& e) {
    std::cerr << e.what() << '\n';
    return kFailed;
  }
  const std::string source =
      zb::EmbedSource(packed.ResourceName, packed.Stream, manifest.filename().string());
  if (!WriteFile(argv[2], packed.Stream.data(), packed.Stream.size())) {
    std::cerr << argv[2] << ": cannot write the file\n";
    return kFailed;
  }
  if (!WriteFile(argv[3], source.data(), source.size())) {
    std::cerr << argv[3] << ": cannot write the file\n";
    return kFailed;
  }
  return kOk;
}
