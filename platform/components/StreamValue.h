// One value of the binary component stream, as read or to be written: its type
// byte and its data. Properties convert between these and their own fields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb {

// The type byte that precedes every value in the stream.
enum class TValueType : std::uint8_t {
  vaNull = 0,      // end of a list
  vaList = 1,      // values up to an end byte
  vaInt8 = 2,      // signed, 1 byte
  vaInt16 = 3,     // signed, 2 bytes little-endian
  vaInt32 = 4,     // signed, 4 bytes little-endian
  vaExtended = 5,  // 80-bit float, 10 bytes
  vaString = 6,    // short string: length byte, bytes
  vaIdent = 7,     // identifier, as a short string
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,   // 4-byte length, bytes
  vaSet = 11,      // identifiers as short strings up to an empty one
  vaLString = 12,  // 4-byte length, bytes
  vaNil = 13,
  vaCollection = 14,  // items up to an end byte
  vaSingle = 15,      // 4-byte float
  vaCurrency = 16,    // 8 bytes: a 64-bit integer scaled by 10000
  vaDate = 17,        // 8-byte double
  vaWString = 18,     // 4-byte count of UTF-16 units, the units
  vaInt64 = 19,       // signed, 8 bytes little-endian
  vaUTF8String = 20,  // 4-byte length, UTF-8 bytes
};
using enum TValueType;

struct TStreamValue;

// One item of a collection value: an optional order value, then properties.
struct TCollectionItemValue {
  std::vector<TStreamValue> Order;  // zero or one integer value
  std::vector<std::pair<std::string, TStreamValue>> Properties;
};

struct TStreamValue {
  TValueType Type = vaNull;
  std::int64_t Int = 0;                     // vaInt8/16/32/64; vaCurrency (raw, x10000)
  double Real = 0;                          // vaSingle, vaDate
  std::array<std::uint8_t, 10> Extended{};  // vaExtended, as stored
  std::string Bytes;                        // vaString, vaLString, vaUTF8String, vaIdent, vaBinary
  std::u16string Wide;                      // vaWString
  std::vector<std::string> Set;             // vaSet
  std::vector<TStreamValue> List;           // vaList
  std::vector<TCollectionItemValue> Items;  // vaCollection

  bool IsInteger() const {
    return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64;
  }
  bool IsString() const {
    return Type == vaString || Type == vaLString || Type == vaWString || Type == vaUTF8String;
  }
  bool IsBoolean() const { return Type == vaFalse || Type == vaTrue; }

  // The text of any string value, as UTF-8 (wide strings are converted).
  std::string Text() const;

  // An integer in the smallest of the 1, 2, 4-byte widths that holds it, or 8 bytes.
  static TStreamValue Integer(std::int64_t v);
  static TStreamValue Boolean(bool v) {
    TStreamValue r;
    r.Type = v ? vaTrue : vaFalse;
    return r;
  }
  static TStreamValue Ident(std::string name) {
    TStreamValue r;
    r.Type = vaIdent;
    r.Bytes = std::move(name);
    return r;
  }
  // Text as the program writes it: ASCII as a short string (long past 255 bytes),
  // anything else as a wide string.
  static TStreamValue String(const std::string& utf8);
  static TStreamValue SetOf(std::vector<std::string> names) {
    TStreamValue r;
    r.Type = vaSet;
    r.Set = std::move(names);
    return r;
  }
  static TStreamValue Binary(std::string bytes) {
    TStreamValue r;
    r.Type = vaBinary;
    r.Bytes = std::move(bytes);
    return r;
  }
  static TStreamValue Nil() {
    TStreamValue r;
    r.Type = vaNil;
    return r;
  }

  friend bool operator==(const TStreamValue&, const TStreamValue&) = default;
};

inline bool operator==(const TCollectionItemValue& a, const TCollectionItemValue& b) {
  return a.Order == b.Order && a.Properties == b.Properties;
}

// UTF-8 <-> UTF-16. Invalid input bytes become U+FFFD; unpaired surrogates too.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

// An 80-bit float as stored (vaExtended: 64-bit mantissa with its integer bit,
// 15-bit exponent, sign) to and from long double. Only zero and normal finite
// numbers convert: infinities, NaNs, denormals and unnormal encodings give false,
// and so does a value beyond the 80-bit range or precision.
bool ExtendedToLongDouble(const std::array<std::uint8_t, 10>& stored, long double& value);
bool LongDoubleToExtended(long double value, std::array<std::uint8_t, 10>& stored);

// The name of a value type for messages ("vaIdent").
const char* ValueTypeName(TValueType t);

}  // namespace zb
