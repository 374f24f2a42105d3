// The text form of the component stream: "object Name: TClass" ... "end", one
// "Name = value" line per property, written from a record tree and parsed back
// into one. Binary -> text -> binary gives the same bytes for every stream that
// ParseFormStream accepts and that holds no UTF-8 string (vaUTF8String, which
// comes back as a wide or short string).
//
// Values: integers in decimal (read also in hexadecimal: $00FF00); identifiers bare; True, False,
// nil; strings quoted with '' for a quote and #nnn for a control character (a short or long string
// prints its other bytes as they are, a wide string every UTF-16 unit above 127 as #nnn), pieces
// joined by '+' across lines; sets [a, b]; lists ( ... ); collections < item [n] ... end >; binary
// data as hex in { }; floats with a '.' or an exponent, 80-bit plain, 's' after a 4-byte float, 'c'
// after currency, 'd' after a date. Reading, a string with an escape above 127 becomes a wide
// string, any other a short string (a long one past 255 bytes). Encodings that this reading would
// not give back are written as casts: Int16(5), Int32(5), Int64(5) for an integer wider than it
// needs, LString('abc') for a long string of up to 255 bytes, WString('abc') for a wide string with
// no unit above 127.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/Exceptions.h"
#include "platform/components/FormStream.h"

namespace zb {

// A text form that cannot be read; the message begins "Line L, column C: ".
// Tools that name the file print "FILE:L:C: " and the reason alone.
class EParserError : public Exception {
 public:
  EParserError(int line, int column, const std::string& reason)
      : Exception("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                  reason),
        line_(line),
        column_(column),
        reason_(reason) {}
  int Line() const { return line_; }
  int Column() const { return column_; }
  // What is wrong, without the place.
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  int column_;
  std::string reason_;
};

// A binary value written as a source instead of hex digits:
// `{keyword 'argument' ...}`, such as `Bitmap.Data = {file 'assets/ball.bmp'}`.
// The keyword is an identifier with at least one letter that is no hex digit.
struct TBinarySourceRequest {
  std::string Keyword;
  std::vector<std::string> Arguments;  // the quoted arguments, as bytes (UTF-8)
  std::string ComponentClass;          // the record holding the property
  std::string ComponentName;
  std::string PropertyName;  // dotted, as stored
  int Line = 0;
  int Column = 0;
};

struct TFormTextOptions {
  // Gives the bytes of a source-written binary value. Unset: such a value is an
  // error. Whatever it raises is reported with the value's line and column.
  std::function<std::vector<std::uint8_t>(const TBinarySourceRequest&)> BinarySource;
};

std::string FormRecordToText(const TComponentRecord& root);
// Raises EParserError.
TComponentRecord FormTextToRecord(std::string_view text, const TFormTextOptions& options = {});

// The whole way: ParseFormStream then FormRecordToText (raises EReadError), and
// FormTextToRecord then WriteFormStream (raises EParserError).
std::string FormBinaryToText(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> FormTextToBinary(std::string_view text,
                                           const TFormTextOptions& options = {});

}  // namespace zb
