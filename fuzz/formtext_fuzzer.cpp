// libFuzzer target for the text form of the component stream. Reading may only
// raise EParserError; what reads is a record tree the binary writer takes and
// the binary parser accepts, and its text reads back to the same bytes. Binary
// values may name a source ({name 'argument'}), answered with the argument's bytes.
// Seeds (fuzz/corpus/formtext): a stored window, every value type, record headers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/components/FormText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zb::TFormTextOptions options;
  options.BinarySource = [](const zb::TBinarySourceRequest& r) {
    std::vector<std::uint8_t> bytes(r.Keyword.begin(), r.Keyword.end());
    for (const std::string& a : r.Arguments) bytes.insert(bytes.end(), a.begin(), a.end());
    return bytes;
  };
  zb::TComponentRecord record;
  try {
    record = zb::FormTextToRecord(text, options);
  } catch (const zb::EParserError&) {
    return 0;
  }
  const std::vector<std::uint8_t> bytes = zb::WriteFormStream(record);
  const zb::TComponentRecord parsed = zb::ParseFormStream(bytes);
  if (zb::FormTextToBinary(zb::FormRecordToText(parsed)) != bytes) __builtin_trap();
  return 0;
}
