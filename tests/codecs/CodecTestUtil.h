// Helpers of the picture-format tests: little-endian byte building, a BMP file
// built field by field, and running the independent tools in a scratch folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace zb::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// The fields of a hand-made BMP file; rows are given in file order (the bottom
// row first unless the height is negative) without their padding.
struct BmpFields {
  std::uint32_t info_size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::vector<TColor> palette{};
  std::vector<std::uint32_t> masks{};  // written after a 40-byte header, else inside
  std::vector<Bytes> rows{};
};

inline Bytes BuildBmp(const BmpFields& f) {
  const bool core = f.info_size == 12;
  const std::size_t entry = core ? 3 : 4;
  const std::size_t masks_after = f.info_size == 40 ? 4 * f.masks.size() : 0;
  const std::size_t offset = 14 + f.info_size + masks_after + entry * f.palette.size();
  Bytes b{'B', 'M'};
  Put32(b, 0);  // size: filled in below
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(offset));
  Put32(b, f.info_size);
  if (core) {
    Put16(b, static_cast<std::uint32_t>(f.width));
    Put16(b, static_cast<std::uint32_t>(f.height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(f.bits));
  } else {
    Put32(b, static_cast<std::uint32_t>(f.width));
    Put32(b, static_cast<std::uint32_t>(f.height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(f.bits));
    Put32(b, f.compression);
    Put32(b, 0);     // image size: may be 0 for uncompressed rows
    Put32(b, 2835);  // 72 pixels an inch, both ways
    Put32(b, 2835);
    Put32(b, f.colours_used);
    Put32(b, 0);
    std::size_t written = 40;
    if (f.info_size > 40) {
      for (std::uint32_t m : f.masks) Put32(b, m), written += 4;
    }
    while (written < f.info_size) b.push_back(0), ++written;
    if (f.info_size == 40)
      for (std::uint32_t m : f.masks) Put32(b, m);
  }
  for (TColor c : f.palette) {
    b.push_back(static_cast<std::uint8_t>(GetBValue(c)));
    b.push_back(static_cast<std::uint8_t>(GetGValue(c)));
    b.push_back(static_cast<std::uint8_t>(GetRValue(c)));
    if (!core) b.push_back(0);
  }
  for (const Bytes& row : f.rows) {
    b.insert(b.end(), row.begin(), row.end());
    while ((b.size() - offset) % 4 != 0) b.push_back(0);
  }
  Set32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

inline Bytes ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFileBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// True when `tool` is found on the PATH.
inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; true when it exits with 0.
inline bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// Runs a shell command and returns what it printed.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A scratch folder removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zb-codecs-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string Quoted(const std::string& name) const { return "'" + (path_ / name).string() + "'"; }

 private:
  std::filesystem::path path_;
};

}  // namespace zb::test
