// The binary component stream ("TPF0") as a tree of records: each component's
// prefix, class, name, properties with their values, and child records; parsed
// from bytes with every length checked, and written back byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/Exceptions.h"
#include "platform/components/StreamValue.h"

namespace zb {

// Bits of the prefix byte (0xF0 | flags) that may open a component record.
constexpr std::uint8_t ffInherited = 1;  // the component comes from an ancestor form
constexpr std::uint8_t ffChildPos = 2;   // an integer value follows: its place among siblings
constexpr std::uint8_t ffInline = 4;     // a nested root (a frame) that owns its children

// A record opens with the prefix byte (0xF0 | flags) or with its class name's
// length byte, so a class name of 240 bytes or more would read as a prefix: no
// class name may be longer than this, with or without a prefix.
constexpr std::size_t kMaxClassName = 239;

// Components inside components, and values inside lists and collections, nest
// at most this deep; a deeper stream is refused.
constexpr int kMaxFormNesting = 64;

// One level of nesting in a form parser or writer for as long as it lives: it
// counts `depth` up, and down again as it ends. Past kMaxFormNesting levels it
// hands the message to `refuse`, which throws.
class TFormNesting {
 public:
  template <class Refuse>
  TFormNesting(int& depth, Refuse refuse) : depth_(depth) {
    if (++depth_ > kMaxFormNesting) {
      --depth_;
      refuse("Nesting deeper than " + std::to_string(kMaxFormNesting) + " levels");
    }
  }
  ~TFormNesting() { --depth_; }
  TFormNesting(const TFormNesting&) = delete;
  TFormNesting& operator=(const TFormNesting&) = delete;

 private:
  int& depth_;
};

struct TPropertyRecord {
  std::string Name;  // dotted for sub-objects: "Font.Name", "Bitmap.Data"
  TStreamValue Value;
  std::size_t Offset = 0;  // of the name's length byte in the stream

  friend bool operator==(const TPropertyRecord&, const TPropertyRecord&) = default;
};

struct TComponentRecord {
  std::uint8_t Flags = 0;  // ffInherited | ffChildPos | ffInline; 0 writes no prefix
  TStreamValue ChildPos;   // an integer, when Flags has ffChildPos
  std::string ClassName;
  std::string Name;  // may be empty
  std::vector<TPropertyRecord> Properties;
  std::vector<TComponentRecord> Children;
  std::size_t Offset = 0;  // of the record's first byte in the stream

  friend bool operator==(const TComponentRecord&, const TComponentRecord&) = default;
};

// A record tree the stream cannot hold: a name that is not an identifier or is
// longer than 255 bytes (a class name longer than kMaxClassName), an integer outside its stored
// width, a float that is not finite, nesting beyond kMaxFormNesting.
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Parses a whole stream: the signature, one root record, nothing after it.
// Raises EReadError naming the component, the property and the byte offset.
// Accepts only what the text form can say again exactly: names and
// identifier values that are identifiers, finite floats in their normal
// encodings, prefix flags 1, 2 and 4 only, class names of at most
// kMaxClassName bytes.
TComponentRecord ParseFormStream(std::span<const std::uint8_t> bytes);

// The stream of a record tree; every value in the type it names (so a parsed
// stream is written back byte for byte). Raises EWriteError.
std::vector<std::uint8_t> WriteFormStream(const TComponentRecord& root);

// Raises EReadError with "Error reading Component.Property at byte N: reason";
// the component and the property may be empty.
[[noreturn]] void ThrowReadError(std::string_view component, std::string_view property,
                                 std::size_t offset, std::string_view reason);

// An identifier, or identifiers joined by dots ("Font.Name", "Form2.Button1").
bool IsDottedIdent(std::string_view s);
// "True", "False" and "nil", in any case: values of their own, never identifiers.
bool IsReservedValueWord(std::string_view s);

// Why `v` cannot be stored as it is, or empty when it can (the checks the
// writer makes of every value; nested values are not looked into).
std::string CheckStoredValue(const TStreamValue& v);

}  // namespace zb
