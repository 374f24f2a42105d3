// Writing the embedding source: a generated file header, the byte array, and
// the lookup by resource name.
#include "storedform/EmbedSource.h"

namespace zb {

// Builds C++ source text by appending to one string, in the order the compiler must meet it:
// comment and include, the array in an unnamed namespace, then the lookup that returns it. The
// stream's bytes pass through unchanged as hex literals.
std::string EmbedSource(std::string_view resource_name, std::span<const std::uint8_t> stream,
                        std::string_view origin) {
  static const char kHex[] = "0123456789abcdef";
  // The definition and the lookup both take the array's name from here, so they agree: TFORM1
  // gives kTFORM1.
  const std::string array = std::string(1, 'k').append(resource_name);
  std::string out;
  out.reserve(stream.size() * 6 + 1024);
  out += "// The stored form " + std::string(resource_name) + ", packed by zorumi-pack from " +
         std::string(origin) + ".\n// Generated at build time; edit the manifest instead.\n";
  out += "#include \"storedform/StoredForm.h\"\n\nnamespace zb {\n\nnamespace {\n\n";
  out += "// " + std::to_string(stream.size()) + " bytes.\n";
  out += "alignas(16) const std::uint8_t " + array + "[] = {";
  for (std::size_t i = 0; i < stream.size(); ++i) {
    out += (i % 16 == 0) ? "\n    " : " ";
    out += "0x";
    out += kHex[stream[i] >> 4];
    out += kHex[stream[i] & 15];
    out += ',';
  }
  if (stream.empty()) out += "0";  // an array may not be empty
  out += "\n};\n\n}  // namespace\n\n";
  out += "std::span<const std::uint8_t> FindStoredForm(std::string_view name) {\n";
  // The length comes from the stream, not the array, so the filler 0 of an empty stream is not
  // counted.
  out += "  if (name == \"" + std::string(resource_name) + "\") return {" + array + ", " +
         std::to_string(stream.size()) + "};\n";
  out += "  return {};\n}\n\n}  // namespace zb\n";
  return out;
}

}  // namespace zb
