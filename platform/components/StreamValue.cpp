// Stream values: construction helpers, text of string values, UTF-8/UTF-16.
#include "platform/components/StreamValue.h"

#include <cmath>
#include <limits>

namespace zb {

// Only a wide string needs converting. Every other type hands back Bytes unchanged, so a value
// that holds no string gives whatever Bytes contains, not an error.
std::string TStreamValue::Text() const {
  if (Type == vaWString) return Utf16ToUtf8(Wide);
  return Bytes;
}

// Picks the narrowest type that holds v, testing ranges from the smallest up: 127 becomes vaInt8,
// 128 becomes vaInt16, 32768 becomes vaInt32. The text form writes a cast for any wider choice.
TStreamValue TStreamValue::Integer(std::int64_t v) {
  TStreamValue r;
  r.Int = v;
  if (v >= -128 && v <= 127) {
    r.Type = vaInt8;
  } else if (v >= -32768 && v <= 32767) {
    r.Type = vaInt16;
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    r.Type = vaInt32;
  } else {
    r.Type = vaInt64;
  }
  return r;
}

// A single byte above 127 makes the whole string wide. Pure ASCII stays in Bytes, as vaString up
// to 255 bytes and vaLString from 256. An empty string is a vaString.
TStreamValue TStreamValue::String(const std::string& utf8) {
  TStreamValue r;
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  if (!ascii) {
    r.Type = vaWString;
    r.Wide = Utf8ToUtf16(utf8);
  } else {
    r.Type = utf8.size() > 255 ? vaLString : vaString;
    r.Bytes = utf8;
  }
  return r;
}

// Never fails: malformed input turns into U+FFFD. The reserve suffices because no sequence yields
// more units than it has bytes.
std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < n) {
    const unsigned char c = byte(i);
    char32_t cp = 0xFFFD;
    // len stays 1 unless a whole sequence proves valid, so a bad lead byte consumes only itself
    // and decoding resumes at the next byte. The truncated input E2 82 therefore gives two U+FFFD.
    std::size_t len = 1;
    std::size_t need = 0;
    char32_t min = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      need = 1;
      cp = c & 0x1F;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      need = 2;
      cp = c & 0x0F;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      need = 3;
      cp = c & 0x07;
      min = 0x10000;
    }
    if (need > 0) {
      // The last continuation byte sits at i + need, so this check keeps the loop from reading
      // past the end.
      bool ok = i + need < n;
      for (std::size_t k = 1; ok && k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
          ok = false;
        else
          cp = (cp << 6) | (byte(i + k) & 0x3F);
      }
      // min rejects overlong forms: C0 80 decodes to 0, below 0x80. Encoded surrogates and values
      // above U+10FFFF are refused too.
      if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        len = need + 1;
      } else {
        cp = 0xFFFD;
      }
    } else if (c >= 0x80) {
      cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Three bytes per unit is the worst case, since a surrogate pair takes four bytes for two units.
std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  out.reserve(s.size() * 3);
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      // Skips the low surrogate already merged into cp. An unpaired surrogate becomes U+FFFD, so
      // such a string does not survive a round trip.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;
static_assert(std::numeric_limits<long double>::digits >= 64 &&
                  std::numeric_limits<long double>::max_exponent >= 16384,
              "80-bit floats need a long double of at least their range and precision");
}  // namespace

// Bytes 0 to 7 hold the mantissa, low byte first; bytes 8 and 9 hold the sign bit and a 15-bit
// exponent. On false, value is left untouched.
bool ExtendedToLongDouble(const std::array<std::uint8_t, 10>& stored, long double& value) {
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | stored[static_cast<std::size_t>(i)];
  const int top = stored[8] | (stored[9] << 8);
  const bool negative = (top & 0x8000) != 0;
  const int exponent = top & 0x7FFF;
  if (exponent == 0 && mantissa == 0) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  // Normal numbers only: the integer bit set and an exponent short of the top.
  if (exponent == 0 || exponent == kExtendedMaxExponent || (mantissa >> 63) == 0) return false;
  // The mantissa is read as an integer, hence the extra 63. For 1.0 it is 2^63 with exponent
  // 16383, so the scale is -63 and the result 1.
  const long double magnitude =
      std::ldexp(static_cast<long double>(mantissa), exponent - kExtendedBias - 63);
  value = negative ? -magnitude : magnitude;
  return true;
}

// Inverse of ExtendedToLongDouble, refusing whatever that function would refuse or could not
// restore exactly. After a false return, stored may already have been cleared.
bool LongDoubleToExtended(long double value, std::array<std::uint8_t, 10>& stored) {
  if (!std::isfinite(value)) return false;
  stored.fill(0);
  const bool negative = std::signbit(value);
  if (value != 0) {
    int e = 0;
    // frexp gives [0.5, 1); scaled by 2^64 the 64-bit mantissa with its integer bit.
    long double scaled = std::ldexp(std::frexp(std::fabs(value), &e), 64);
    if (scaled != std::nearbyint(scaled)) return false;  // more precision than 64 bits
    if (scaled >= 18446744073709551616.0L) return false;
    const auto mantissa = static_cast<std::uint64_t>(scaled);
    // frexp's fraction lies one binary place below the stored form, hence e - 1: 1.0 gives 0.5
    // with e = 1, so 16383.
    const int exponent = e - 1 + kExtendedBias;
    if (exponent <= 0 || exponent >= kExtendedMaxExponent) return false;
    for (std::size_t i = 0; i < 8; ++i) stored[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    stored[8] = static_cast<std::uint8_t>(exponent);
    stored[9] = static_cast<std::uint8_t>(exponent >> 8);
  }
  // Done outside the nonzero branch so that negative zero keeps its sign. The exponent never
  // reaches this bit.
  if (negative) stored[9] |= 0x80;
  return true;
}

const char* ValueTypeName(TValueType t) {
  // Indexed by the numeric value of TValueType, so the order here must match the enum.
  static const char* const kNames[] = {
      "vaNull",    "vaList",  "vaInt8",       "vaInt16",  "vaInt32",    "vaExtended",
      "vaString",  "vaIdent", "vaFalse",      "vaTrue",   "vaBinary",   "vaSet",
      "vaLString", "vaNil",   "vaCollection", "vaSingle", "vaCurrency", "vaDate",
      "vaWString", "vaInt64", "vaUTF8String"};
  const auto i = static_cast<std::size_t>(t);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "unknown value type";
}

}  // namespace zb
