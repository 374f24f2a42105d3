// zorumi-form: prints a binary component stream as text, writes the binary
// stream of a text form, packs a manifest whose binary values name asset files,
// and writes out the stored form the program carries. Exit codes: 0 done,
// 1 unreadable input, 2 wrong usage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/components/FormText.h"
#include "storedform/FormPack.h"
#include "storedform/StoredForm.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageLine =
    "usage: zorumi-form to-text BIN | to-binary TXT OUT | pack MANIFEST OUT | dump-embedded OUT";

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Fail(const std::string& message) {
  std::cerr << "zorumi-form: " << message << '\n';
  return kFailed;
}

int ToText(const std::string& bin) {
  std::string bytes;
  if (!ReadFile(bin, bytes)) return Fail(bin + ": cannot read the file");
  try {
    const std::string text = zb::FormBinaryToText(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    std::cout << text;
    std::cout.flush();
    if (!std::cout) return Fail("cannot write the text");
  } catch (const zb::Exception& e) {
    return Fail(bin + ": " + e.what());
  }
  return kOk;
}

int WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return Fail(path + ": cannot write the file");
  return kOk;
}

int ToBinary(const std::string& txt, const std::string& out_path) {
  std::string text;
  if (!ReadFile(txt, text)) return Fail(txt + ": cannot read the file");
  std::vector<std::uint8_t> bytes;
  try {
    bytes = zb::FormTextToBinary(text);
  } catch (const zb::EParserError& e) {
    return Fail(txt + ":" + std::to_string(e.Line()) + ":" + std::to_string(e.Column()) + ": " +
                e.Reason());
  } catch (const zb::Exception& e) {
    return Fail(txt + ": " + e.what());
  }
  // Nothing is written unless the whole text was read.
  return WriteBytes(out_path, bytes);
}

// The manifest and the asset files beside it, packed as the build packs them.
int Pack(const std::string& manifest, const std::string& out_path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = zb::PackFormFile(manifest).Stream;
  } catch (const zb::Exception& e) {
    std::cerr << e.what() << '\n';
    return kFailed;
  }
  return WriteBytes(out_path, bytes);
}

// The stored form this program was built with, byte for byte.
int DumpEmbedded(const std::string& out_path) {
  const auto form = zb::FindStoredForm("TFORM1");
  if (form.empty()) return Fail("this program carries no stored form");
  return WriteBytes(out_path, std::vector<std::uint8_t>(form.begin(), form.end()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "to-text") return ToText(args[1]);
  if (args.size() == 3 && args[0] == "to-binary") return ToBinary(args[1], args[2]);
  if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
  if (args.size() == 2 && args[0] == "dump-embedded") return DumpEmbedded(args[1]);
  std::cerr << kUsageLine << '\n';
  return kUsage;
}
