// The packer: the manifest read as a text form with every asset source held
// as a placeholder, then each placeholder replaced by its asset's bytes, seen
// with the whole component record, and the record tree written as the stream.
#include "storedform/FormPack.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/components/FormStream.h"
#include "platform/components/FormText.h"
#include "storedform/AssetSource.h"

namespace zb {

namespace {

// What stands for the N-th asset source until it is resolved: no literal in a
// manifest is likely to hold these bytes, and each one found is checked
// against the sources asked for.
const std::string kPlaceholder = std::string("\xFFzorumi-pack source ", 20);

std::string WherePrefix(const std::string& file, int line, int column) {
  if (line <= 0) return file + ": ";
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

class TPacker {
 public:
  TPacker(const std::filesystem::path& asset_dir, const std::string& file)
      : dir_(asset_dir), file_(file) {}

  TPackedForm Pack(std::string_view text) {
    TFormTextOptions options;
    options.BinarySource = [this](const TBinarySourceRequest& r) {
      requests_.push_back(r);
      const std::string marker = kPlaceholder + std::to_string(requests_.size() - 1);
      return std::vector<std::uint8_t>(marker.begin(), marker.end());
    };
    TComponentRecord root;
    try {
      root = FormTextToRecord(text, options);
    } catch (const EParserError& e) {
      throw EPackError(file_, e.Line(), e.Column(), e.Reason());
    }
    resolved_.assign(requests_.size(), false);
    Resolve(root);
    for (std::size_t n = 0; n < requests_.size(); ++n)
      if (!resolved_[n])
        throw EPackError(file_, requests_[n].Line, requests_[n].Column,
                         "an asset source must be a property's whole value");
    TPackedForm packed;
    for (char c : root.ClassName)
      packed.ResourceName += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    try {
      packed.Stream = WriteFormStream(root);
    } catch (const EWriteError& e) {
      throw EPackError(file_, 0, 0, e.what());
    }
    return packed;
  }

 private:
  void Resolve(TComponentRecord& record) {
    for (std::size_t i = 0; i < record.Properties.size(); ++i) {
      TStreamValue& value = record.Properties[i].Value;
      if (value.Type != vaBinary || !value.Bytes.starts_with(kPlaceholder)) continue;
      const std::size_t n = RequestIndex(value.Bytes);
      const TBinarySourceRequest& r = requests_[n];
      try {
        const std::vector<std::uint8_t> bytes = ResolveAssetSource(r, record, i, dir_);
        value.Bytes.assign(bytes.begin(), bytes.end());
      } catch (const Exception& e) {
        throw EPackError(file_, r.Line, r.Column, e.what());
      }
    }
    for (TComponentRecord& child : record.Children) Resolve(child);
  }

  // The source a placeholder stands for; each is resolved once.
  std::size_t RequestIndex(const std::string& marker) {
    const char* first = marker.data() + kPlaceholder.size();
    const char* last = marker.data() + marker.size();
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n >= requests_.size() || resolved_[n])
      throw EPackError(file_, 0, 0, "binary data that copies the packer's own placeholder");
    resolved_[n] = true;
    return n;
  }

  std::filesystem::path dir_;
  std::string file_;
  std::vector<TBinarySourceRequest> requests_;
  std::vector<bool> resolved_;
};

}  // namespace

EPackError::EPackError(const std::string& file, int line, int column, const std::string& reason)
    : Exception(WherePrefix(file, line, column) + reason),
      line_(line),
      column_(column),
      reason_(reason) {}

TPackedForm PackForm(std::string_view text, const std::filesystem::path& asset_dir,
                     const std::string& file_name) {
  return TPacker(asset_dir, file_name).Pack(text);
}

TPackedForm PackFormFile(const std::filesystem::path& manifest) {
  const std::string name = manifest.string();
  std::ifstream in(manifest, std::ios::binary);
  if (!in) throw EPackError(name, 0, 0, "cannot read the manifest");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EPackError(name, 0, 0, "cannot read the manifest");
  return PackForm(text, manifest.parent_path(), name);
}

}  // namespace zb
