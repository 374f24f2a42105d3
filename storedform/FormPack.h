// Packing the stored form: the manifest, a text form whose binary values name
// asset files, turned into the binary component stream the program carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/Exceptions.h"

namespace zb {

// A manifest that cannot be packed. The message reads "FILE:LINE:COLUMN: what
// is wrong" (just "FILE: what is wrong" where no place in the file applies),
// and names the asset file when the fault is in one.
class EPackError : public Exception {
 public:
  EPackError(const std::string& file, int line, int column, const std::string& reason);
  int Line() const { return line_; }
  int Column() const { return column_; }
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  int column_;
  std::string reason_;
};

struct TPackedForm {
  // The name the program finds the form by: the root's class name in capitals
  // ("TFORM1" for TForm1).
  std::string ResourceName;
  std::vector<std::uint8_t> Stream;  // "TPF0" and the root record
};

// Packs the manifest `text`, naming it `file_name` in messages; asset files are
// found relative to `asset_dir` (see ResolveAssetSource). Raises EPackError.
TPackedForm PackForm(std::string_view text, const std::filesystem::path& asset_dir,
                     const std::string& file_name);

// Reads and packs the manifest at `manifest`, with its assets beside it.
TPackedForm PackFormFile(const std::filesystem::path& manifest);

}  // namespace zb
