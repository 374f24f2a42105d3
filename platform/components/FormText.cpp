// The text form of the component stream: writing a record tree as text and
// reading text back into one, with line and column in every error.
#include "platform/components/FormText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/components/Classes.h"

namespace zb {

namespace {

constexpr std::size_t kStringWrap = 64;  // characters of a string literal before ' +'
constexpr std::size_t kHexBytesPerLine = 32;
constexpr std::size_t kMaxName = 255;

// Compares plain ASCII ranges, so the locale has no say and bytes from 128 up are not part of an
// identifier.
bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Shortest text that reads back as the same value, always with a '.' or an
// exponent so that it reads as a float.
template <class F>
std::string FloatText(F value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  // 5 comes out as "5" and would read back as an integer, so it becomes "5.0"; "1e+20" is left as
  // it is.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string CurrencyText(std::int64_t raw) {
  // Exact: the stored integer is the value times 10000.
  const bool negative = raw < 0;
  // Negates in unsigned arithmetic, because the lowest 64-bit integer has no positive counterpart
  // and -raw would overflow.
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
  // For -123400 the remainder 3400 is trimmed to "34", giving "-12.34c". For 50 it is padded to
  // "0050" and trimmed to "005", giving "0.005c". The trimming keeps one digit, so 10000 gives
  // "1.0c".
  std::string frac = std::to_string(magnitude % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 10000);
  text += '.';
  text += frac;
  text += 'c';
  return text;
}

// True when the number would fit a smaller type than the one it is stored in, so digits alone
// would lose the stored width. An Int32 of 5 needs "Int32(5)"; one of 70000 does not. The
// narrowest type has nothing below it and gives false.
bool FitsNarrower(const TStreamValue& v) {
  switch (v.Type) {
    case vaInt16:
      return v.Int >= INT8_MIN && v.Int <= INT8_MAX;
    case vaInt32:
      return v.Int >= INT16_MIN && v.Int <= INT16_MAX;
    case vaInt64:
      return v.Int >= INT32_MIN && v.Int <= INT32_MAX;
    default:
      return false;
  }
}

class TTextWriter {
 public:
  std::string Write(const TComponentRecord& root) {
    Record(root, 0);
    return std::move(out_);
  }

 private:
  void NewLine(int indent) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent), ' ');
  }

  // Writes its own indentation and ends with a line break, unlike Property and Value, which leave
  // the line open for the caller to finish.
  void Record(const TComponentRecord& r, int indent) {
    out_.append(static_cast<std::size_t>(indent), ' ');
    if (r.Flags & ffInherited) {
      out_ += (r.Flags & ffInline) ? "inherited inline " : "inherited ";
    } else {
      out_ += (r.Flags & ffInline) ? "inline " : "object ";
    }
    if (!r.Name.empty()) out_ += r.Name + ": ";
    out_ += r.ClassName;
    // In the text the position follows the class, while in the stream it comes before it.
    if (r.Flags & ffChildPos) {
      out_ += " [";
      Value(r.ChildPos, indent);
      out_ += ']';
    }
    out_ += '\n';
    for (const TPropertyRecord& p : r.Properties) {
      out_.append(static_cast<std::size_t>(indent + 2), ' ');
      Property(p.Name, p.Value, indent + 2);
      out_ += '\n';
    }
    for (const TComponentRecord& child : r.Children) Record(child, indent + 2);
    out_.append(static_cast<std::size_t>(indent), ' ');
    out_ += "end\n";
  }

  void Property(const std::string& name, const TStreamValue& v, int indent) {
    out_ += name + " = ";
    Value(v, indent);
  }

  // Appends `v` to the current line; continuation lines are indented past `indent`.
  void Value(const TStreamValue& v, int indent) {
    switch (v.Type) {
      case vaNull:
        break;  // never parsed, refused by the writer
      case vaList:
        out_ += '(';
        for (const TStreamValue& item : v.List) {
          // Each item starts a line of its own and the closing bracket stays on the last item's
          // line. An empty list is "()".
          NewLine(indent + 2);
          Value(item, indent + 2);
        }
        out_ += ')';
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        if (FitsNarrower(v)) {
          out_ += std::string(v.Type == vaInt16   ? "Int16("
                              : v.Type == vaInt32 ? "Int32("
                                                  : "Int64(") +
                  std::to_string(v.Int) + ")";
        } else {
          out_ += std::to_string(v.Int);
        }
        break;
      case vaExtended: {
        long double value = 0;
        ExtendedToLongDouble(v.Extended, value);  // parsed values are always normal
        out_ += FloatText(value);
        break;
      }
      case vaSingle:
        // The suffix carries the type: s for a 4-byte float, d for a date, c for currency. A float
        // without one is read as an 80-bit value.
        out_ += FloatText(static_cast<float>(v.Real)) + "s";
        break;
      case vaCurrency:
        out_ += CurrencyText(v.Int);
        break;
      case vaDate:
        out_ += FloatText(v.Real) + "d";
        break;
      case vaString:
        Literal(v.Bytes, indent);
        break;
      case vaLString:
        // A plain literal of up to 255 bytes reads back as a short string, so the long type has to
        // be spelled out. Longer ones become long strings by their size.
        if (v.Bytes.size() <= 255) {
          out_ += "LString(";
          Literal(v.Bytes, indent);
          out_ += ')';
        } else {
          Literal(v.Bytes, indent);
        }
        break;
      case vaWString: {
        // A literal reads as wide when it has a code above 127. Pure ASCII text has none, so it
        // needs WString() to keep its type.
        bool above127 = false;
        for (char16_t u : v.Wide) above127 = above127 || u > 127;
        if (!above127) out_ += "WString(";
        Literal(v.Wide, indent);
        if (!above127) out_ += ')';
        break;
      }
      case vaUTF8String:
        // Read again as a wide string (or a short one when it is all ASCII).
        Literal(Utf8ToUtf16(v.Bytes), indent);
        break;
      case vaIdent:
        out_ += v.Bytes;
        break;
      case vaFalse:
        out_ += "False";
        break;
      case vaTrue:
        out_ += "True";
        break;
      case vaNil:
        out_ += "nil";
        break;
      case vaBinary:
        Binary(v.Bytes, indent);
        break;
      case vaSet:
        out_ += '[';
        for (std::size_t i = 0; i < v.Set.size(); ++i) out_ += (i ? ", " : "") + v.Set[i];
        out_ += ']';
        break;
      case vaCollection:
        out_ += '<';
        for (const TCollectionItemValue& item : v.Items) {
          // "item" and its "end" sit two columns past the collection's indent and the properties
          // four, with '>' right after the last "end".
          NewLine(indent + 2);
          out_ += "item";
          if (!item.Order.empty()) {
            out_ += " [";
            Value(item.Order[0], indent + 2);
            out_ += ']';
          }
          for (const auto& [name, value] : item.Properties) {
            NewLine(indent + 4);
            Property(name, value, indent + 4);
          }
          NewLine(indent + 2);
          out_ += "end";
        }
        out_ += '>';
        break;
    }
  }

  // A string literal: printable runs in quotes, other characters as #nnn; a
  // byte string keeps its bytes from 128 up as they are (UTF-8 text stays
  // readable), a wide string writes every unit above 127 as #nnn.
  template <class Char>
  void Literal(const std::basic_string<Char>& s, int indent) {
    constexpr bool kWide = sizeof(Char) > 1;
    if (s.empty()) {
      out_ += "''";
      return;
    }
    bool quoted = false;
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Goes through the unsigned type of the same width first; a signed char 0xE9 would otherwise
      // widen to a huge number and not to 233.
      const auto u = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(s[i]));
      const bool continuation = !kWide && u >= 0x80 && u < 0xC0;  // inside a UTF-8 sequence
      // Tested before a character is added, so a line can run a little past the limit. A break
      // waits until a UTF-8 sequence is complete, which keeps each piece readable text.
      if (width >= kStringWrap && !continuation) {
        if (quoted) out_ += '\'';
        // The next printable character opens a new quote on the new line.
        quoted = false;
        out_ += " +";
        NewLine(indent + 2);
        width = 0;
      }
      // Codes stand outside the quotes, so a, carriage return, b comes out as 'a'#13'b'.
      if (u < 32 || u == 127 || (kWide && u > 127)) {
        if (quoted) out_ += '\'';
        quoted = false;
        const std::string escape = std::string(1, '#').append(std::to_string(u));
        out_ += escape;
        width += escape.size();
        continue;
      }
      if (!quoted) out_ += '\'';
      quoted = true;
      // A quote inside the text is doubled, which the parser reads back as one; it counts as two
      // toward the width.
      if (u == '\'') out_ += '\'';
      out_ += static_cast<char>(u);
      width += u == '\'' ? 2 : 1;
    }
    if (quoted) out_ += '\'';
  }

  void Binary(const std::string& bytes, int indent) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::size_t lines = (bytes.size() + kHexBytesPerLine - 1) / kHexBytesPerLine;
    // Room for the braces, two digits a byte, and for each line its break and indent + 2 spaces.
    // The line count is rounded up, so 33 bytes take two lines.
    out_.reserve(out_.size() + 2 + bytes.size() * 2 + lines * static_cast<std::size_t>(indent + 3));
    out_ += '{';
    char line[kHexBytesPerLine * 2];
    for (std::size_t at = 0; at < bytes.size(); at += kHexBytesPerLine) {
      NewLine(indent + 2);
      const std::size_t n = std::min(kHexBytesPerLine, bytes.size() - at);
      for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[at + i]);
        line[2 * i] = kHex[b >> 4];
        line[2 * i + 1] = kHex[b & 15];
      }
      out_.append(line, 2 * n);
    }
    out_ += '}';
  }

  std::string out_;
};

// One piece of a string literal: a byte from inside quotes, or a #nnn code.
struct TLiteralPart {
  // Kept apart from the code because the same number means different things: a quoted byte of 200
  // is part of a UTF-8 sequence, while #200 is a UTF-16 unit.
  bool Escape = false;
  std::uint32_t Code = 0;
};

class TTextParser {
 public:
  // Holds on to the caller's text and options without copying, so both must outlive the parser.
  TTextParser(std::string_view text, const TFormTextOptions& options)
      : s_(text), options_(options) {}

  TComponentRecord Parse() {
    SkipSpace();
    TComponentRecord root = Record();
    SkipSpace();
    if (!AtEnd()) Fail(Mark(), "Unexpected text after the end of the form");
    return root;
  }

 private:
  // A place to go back to after reading ahead. The line fields belong to it, since later errors
  // would otherwise report a wrong line or column.
  struct TState {
    std::size_t Pos;
    int Line;
    std::size_t LineStart;
  };
  struct TMark {
    int Line;
    int Column;
  };

  // One more level of nesting, refused past the limit at `at`.
  TFormNesting Nest(TMark at) {
    return TFormNesting(depth_, [this, at](const std::string& reason) { Fail(at, reason); });
  }

  [[noreturn]] void Fail(TMark at, const std::string& reason) const {
    throw EParserError(at.Line, at.Column, reason);
  }

  // Line and column start at 1. The column counts bytes, so a two-byte UTF-8 character moves it by
  // two.
  TMark Mark() const { return {line_, static_cast<int>(pos_ - line_start_ + 1)}; }
  TState Save() const { return {pos_, line_, line_start_}; }
  void Restore(const TState& st) {
    pos_ = st.Pos;
    line_ = st.Line;
    line_start_ = st.LineStart;
  }

  bool AtEnd() const { return pos_ >= s_.size(); }
  // Gives a zero character at the end, which ends the scanning loops without a separate test.
  // Where the end needs its own message, AtEnd is asked as well.
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  char PeekAt(std::size_t ahead) const {
    return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
  }
  // Reading moves on through here, one byte at a time, so that line_ and line_start_ keep up with
  // pos_. Lines are counted at '\n', so a CR LF pair is one line.
  void Advance() {
    if (AtEnd()) return;
    if (s_[pos_] == '\n') {
      ++line_;
      line_start_ = pos_ + 1;
    }
    ++pos_;
  }
  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
      Advance();
  }
  // Spaces on the same line only.
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')) Advance();
  }
  void Expect(char c) {
    if (Peek() != c) Fail(Mark(), std::string("Expected '") + c + "'" + Found());
    Advance();
  }
  std::string Found() const {
    if (AtEnd()) return " but the text ends";
    const auto c = static_cast<unsigned char>(Peek());
    if (c == '\n' || c == '\r') return " but the line ends";
    if (c < 32 || c >= 127) return " but found character #" + std::to_string(c);
    return std::string(" but found '") + Peek() + "'";
  }

  std::string Ident(bool dotted, const char* what) {
    if (!IsIdentStart(Peek())) Fail(Mark(), std::string("Expected ") + what + Found());
    const std::size_t start = pos_;
    for (;;) {
      while (IsIdentChar(Peek())) Advance();
      // A dot is taken only when another name starts after it: "Font.Name" is read whole, but
      // "Font." stops before the dot.
      if (!(dotted && Peek() == '.' && IsIdentStart(PeekAt(1)))) break;
      Advance();
    }
    return std::string(s_.substr(start, pos_ - start));
  }

  void CheckLength(const std::string& s, TMark at, const char* what,
                   std::size_t most = kMaxName) const {
    // The default limit matches the one-byte length that names get in the stream; reporting it
    // here gives the error a line and column.
    if (s.size() > most)
      Fail(at, std::string(what) + " longer than " + std::to_string(most) + " characters");
  }

  static bool IsRecordKeyword(const std::string& w) {
    return SameText(w, "object") || SameText(w, "inherited") || SameText(w, "inline");
  }

  TComponentRecord Record() {
    const TMark at = Mark();
    TFormNesting nesting = Nest(at);
    TComponentRecord r;
    const std::string word = Ident(false, "object, inherited or inline");
    if (SameText(word, "inherited")) {
      r.Flags = ffInherited;
      // "inherited inline Name: TClass"; a component named inline keeps its ':'.
      const TState st = Save();
      SkipBlanks();
      // Looks ahead to tell the keyword from a name. In "inherited inline Box: TBox" another word
      // follows, so inline is the flag. In "inherited inline: TBox" a colon follows, so the parser
      // goes back and reads inline as the name.
      if (IsIdentStart(Peek()) && SameText(Ident(false, "a name"), "inline")) {
        SkipBlanks();
        // The space skipped before this test does not cross a line break, so a class called inline
        // at the end of its line stays a class.
        if (IsIdentStart(Peek())) {
          r.Flags |= ffInline;
        } else {
          Restore(st);
        }
      } else {
        Restore(st);
      }
    } else if (SameText(word, "inline")) {
      r.Flags = ffInline;
    } else if (!SameText(word, "object")) {
      Fail(at, "Expected object, inherited or inline but found " + word);
    }
    SkipSpace();
    TMark name_at = Mark();
    // May be the name or the class; the colon decides. "object Button1: TButton" gives both,
    // "object TButton" an unnamed component.
    std::string first = Ident(false, "a component name or class");
    CheckLength(first, name_at, "Name");
    SkipSpace();
    if (Peek() == ':') {
      Advance();
      SkipSpace();
      r.Name = std::move(first);
      // Moved on to the class, so that an error about its length points there.
      name_at = Mark();
      r.ClassName = Ident(false, "a class name");
    } else {
      r.ClassName = std::move(first);
    }
    CheckLength(r.ClassName, name_at, "Class name", kMaxClassName);
    // Stays on the line, so the '[' of a child position has to stand on the same line as the
    // class.
    SkipBlanks();
    if (Peek() == '[') {
      Advance();
      SkipSpace();
      const TMark pos_at = Mark();
      r.ChildPos = Value();
      if (!r.ChildPos.IsInteger()) Fail(pos_at, "Child position is not an integer");
      r.Flags |= ffChildPos;
      SkipSpace();
      Expect(']');
    }
    // A child overwrites these fields while it is read, and properties can follow it, so the
    // parent's values are put back at its end.
    const std::string outer_class = class_, outer_name = name_;
    class_ = r.ClassName;
    name_ = r.Name;
    for (;;) {
      SkipSpace();
      const TMark item_at = Mark();
      // Asked before Ident, so that a missing end is reported with the component's name.
      if (AtEnd()) Fail(item_at, "Missing end of " + (r.Name.empty() ? r.ClassName : r.Name));
      const TState st = Save();
      const std::string id = Ident(true, "a property, an object or end");
      SkipBlanks();
      // Tested before the keywords, so a property may be called end or object as long as '='
      // follows.
      if (Peek() == '=') {
        r.Properties.push_back(PropertyAfterName(id, item_at));
      } else if (SameText(id, "end")) {
        break;
      } else if (IsRecordKeyword(id)) {
        // Goes back to the keyword because Record reads it itself, and so that its errors point to
        // where the child begins.
        Restore(st);
        r.Children.push_back(Record());
      } else {
        Fail(Mark(), "Expected '=' after " + id + Found());
      }
    }
    class_ = outer_class;
    name_ = outer_name;
    return r;
  }

  // "= value" after a property name.
  TPropertyRecord PropertyAfterName(const std::string& name, TMark at) {
    CheckLength(name, at, "Property name");
    Expect('=');
    SkipSpace();
    const std::string outer = property_;
    // Has to be set before Value runs, since a binary source inside it asks for this path. A
    // property of a collection item gets "Items.Caption", while the record keeps the bare name.
    property_ = outer.empty() ? name : outer + "." + name;
    TPropertyRecord p{name, Value(), 0};
    property_ = outer;
    return p;
  }

  // The first character decides the kind of value, and the method for that kind reads on from
  // there without skipping it.
  TStreamValue Value() {
    const TMark at = Mark();
    const char c = Peek();
    if (c == '\'' || c == '#') return StringValue(Literal(), at);
    if (c == '-' || c == '$' || IsDigit(c)) return Number();
    if (c == '[') return SetValue();
    if (c == '(') return ListValue();
    if (c == '<') return CollectionValue();
    if (c == '{') return BinaryValue();
    if (IsIdentStart(c)) {
      const std::string id = Ident(true, "a value");
      // The bracket must follow the word directly. In "Int16 (5)" the word is taken as an
      // identifier value and the bracket is left unread.
      if (Peek() == '(') return Cast(id, at);
      // These words come before the identifier case and match in any letter case, so none of them
      // can end up as an identifier.
      if (SameText(id, "True")) return TStreamValue::Boolean(true);
      if (SameText(id, "False")) return TStreamValue::Boolean(false);
      if (SameText(id, "nil")) return TStreamValue::Nil();
      CheckLength(id, at, "Identifier");
      return TStreamValue::Ident(id);
    }
    Fail(at, std::string("Expected a value") + Found());
  }

  // Int16(5), Int32(5), Int64(5), LString('...'), WString('...').
  TStreamValue Cast(const std::string& type, TMark at) {
    Advance();  // '('
    SkipSpace();
    TStreamValue v;
    // Unlike the keywords, these type names must match in letter case: "int16(5)" is refused as
    // unknown.
    if (type == "Int16" || type == "Int32" || type == "Int64") {
      const TMark num_at = Mark();
      v = Number();
      if (!v.IsInteger()) Fail(num_at, "Expected an integer in " + type + "()");
      // Replaces the type Number chose with the one named, and the check below sees whether the
      // number fits: Int16(5) passes, Int16(70000) fails.
      v.Type = type == "Int16" ? vaInt16 : type == "Int32" ? vaInt32 : vaInt64;
      const std::string problem = CheckStoredValue(v);
      if (!problem.empty()) Fail(num_at, problem);
    } else if (type == "LString" || type == "WString") {
      if (Peek() != '\'' && Peek() != '#') Fail(Mark(), "Expected a string" + Found());
      const std::vector<TLiteralPart> parts = Literal();
      if (type == "WString") {
        v.Type = vaWString;
        v.Wide = WideText(parts);
      } else {
        v.Type = vaLString;
        // A code from 128 to 255 is a plain byte here, while in a bare literal it would turn the
        // string wide.
        v.Bytes = ByteText(parts, at);
      }
    } else {
      Fail(at, "Unknown value type " + type);
    }
    SkipSpace();
    Expect(')');
    return v;
  }

  // Quoted runs and #nnn codes, adjacent, joined by '+' across spaces and lines.
  std::vector<TLiteralPart> Literal() {
    std::vector<TLiteralPart> parts;
    for (;;) {
      for (;;) {
        if (Peek() == '\'') {
          const TMark open = Mark();
          Advance();
          for (;;) {
            // A string cannot run over a line break. The error points at the opening quote, not at
            // the place where the line ends.
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(open, "Unterminated string");
            if (Peek() == '\'') {
              Advance();
              // A second quote directly after the first stands for one quote in the text and falls
              // through to be stored; anything else ends the run. 'it''s' gives it's.
              if (Peek() != '\'') break;
            }
            parts.push_back({false, static_cast<unsigned char>(Peek())});
            Advance();
          }
        } else if (Peek() == '#') {
          const TMark hash = Mark();
          Advance();
          if (!IsDigit(Peek())) Fail(Mark(), "Expected a character code after '#'" + Found());
          std::uint32_t code = 0;
          while (IsDigit(Peek())) {
            code = code * 10 + static_cast<std::uint32_t>(Peek() - '0');
            // Tested after each digit, so a long row of digits is refused before code can
            // overflow.
            if (code > 0xFFFF) Fail(hash, "Character code above 65535");
            Advance();
          }
          parts.push_back({true, code});
        } else {
          break;
        }
      }
      const TState st = Save();
      SkipSpace();
      if (Peek() != '+') {
        // The search for '+' may have crossed lines, so without one the parser returns to just
        // behind the literal.
        Restore(st);
        return parts;
      }
      Advance();
      SkipSpace();
      if (Peek() != '\'' && Peek() != '#') Fail(Mark(), "Expected a string after '+'" + Found());
    }
  }

  static bool HasWideEscape(const std::vector<TLiteralPart>& parts) {
    for (const TLiteralPart& p : parts)
      if (p.Escape && p.Code > 127) return true;
    return false;
  }

  // Raw bytes are UTF-8; codes are UTF-16 units.
  static std::u16string WideText(const std::vector<TLiteralPart>& parts) {
    std::u16string w;
    // Collects neighbouring quoted bytes, because one UTF-8 character can be spread over several
    // parts: C3 and A9 have to be converted together to give one unit.
    std::string run;
    for (const TLiteralPart& p : parts) {
      if (!p.Escape) {
        run += static_cast<char>(p.Code);
        continue;
      }
      // Converts what was collected before adding the code, so text and codes keep their order.
      w += Utf8ToUtf16(run);
      run.clear();
      w += static_cast<char16_t>(p.Code);
    }
    return w + Utf8ToUtf16(run);
  }

  std::string ByteText(const std::vector<TLiteralPart>& parts, TMark at) const {
    std::string b;
    b.reserve(parts.size());
    for (const TLiteralPart& p : parts) {
      // Can happen with LString() alone: the other callers turn to WideText as soon as a code is
      // above 127.
      if (p.Code > 255) Fail(at, "Character code above 255 in a byte string");
      b += static_cast<char>(p.Code);
    }
    return b;
  }

  TStreamValue StringValue(const std::vector<TLiteralPart>& parts, TMark at) const {
    TStreamValue v;
    if (HasWideEscape(parts)) {
      v.Type = vaWString;
      v.Wide = WideText(parts);
    } else {
      v.Bytes = ByteText(parts, at);
      // The length picks the type: 255 bytes are still a short string, 256 make a long one.
      v.Type = v.Bytes.size() > 255 ? vaLString : vaString;
    }
    return v;
  }

  TStreamValue Number() {
    if (Peek() == '$') return HexNumber();
    const TMark at = Mark();
    // Marks the start of the sign and digits; the view taken from here leaves out the suffix,
    // which the conversions below could not read.
    const std::size_t start = pos_;
    if (Peek() == '-') Advance();
    if (!IsDigit(Peek())) Fail(Mark(), "Expected a digit" + Found());
    while (IsDigit(Peek())) Advance();
    bool is_float = false;
    // The dot needs a digit after it, so "5." is not a float and ends as an invalid number below.
    if (Peek() == '.' && IsDigit(PeekAt(1))) {
      Advance();
      while (IsDigit(Peek())) Advance();
      is_float = true;
    }
    bool exponent = false;
    // The e belongs to the number only with digits behind it, after an optional sign. "1e5" is a
    // float; "1e" is refused below.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(PeekAt(1)) || ((PeekAt(1) == '+' || PeekAt(1) == '-') && IsDigit(PeekAt(2))))) {
      Advance();
      if (Peek() == '+' || Peek() == '-') Advance();
      while (IsDigit(Peek())) Advance();
      is_float = exponent = true;
    }
    const std::string_view text = s_.substr(start, pos_ - start);
    char suffix = 0;
    // The view holds the six letters without a closing zero, so the '\0' that Peek gives at the
    // end of the text does not match. A letter followed by more identifier characters is not a
    // suffix either.
    if (std::string_view("sScCdD").find(Peek()) != std::string_view::npos &&
        !IsIdentChar(PeekAt(1))) {
      suffix = static_cast<char>(Peek() | 0x20);
      Advance();
      // The suffix alone is enough to make a float, so "5s" needs no decimal point.
      is_float = true;
    }
    // Refuses what is stuck to the number, as in "12abc" or "1.2.3", which would otherwise be read
    // as two things.
    if (IsIdentChar(Peek()) || Peek() == '.') Fail(at, "Invalid number");
    const char* first = text.data();
    const char* last = text.data() + text.size();
    TStreamValue v;
    if (!is_float) {
      std::int64_t n = 0;
      if (std::from_chars(first, last, n).ec != std::errc()) Fail(at, "Integer out of range");
      return TStreamValue::Integer(n);
    }
    switch (suffix) {
      case 's': {
        float f = 0;
        // Converts straight to float and not by way of a double, so the shortest text the writer
        // puts out gives the same float again.
        if (std::from_chars(first, last, f).ec != std::errc() || !std::isfinite(f))
          Fail(at, "Out of the range of a 4-byte float");
        v.Type = vaSingle;
        v.Real = f;
        return v;
      }
      case 'd': {
        double d = 0;
        if (std::from_chars(first, last, d).ec != std::errc() || !std::isfinite(d))
          Fail(at, "Out of the range of a date");
        v.Type = vaDate;
        v.Real = d;
        return v;
      }
      case 'c':
        // Currency splits the digits at the dot and would not understand an exponent.
        if (exponent) Fail(at, "A currency value takes no exponent");
        v.Type = vaCurrency;
        v.Int = Currency(text, at);
        return v;
      default: {
        long double e = 0;
        if (std::from_chars(first, last, e).ec != std::errc() ||
            !LongDoubleToExtended(e, v.Extended))
          Fail(at, "Out of the range of an 80-bit float");
        v.Type = vaExtended;
        return v;
      }
    }
  }

  // "$00FF00": an integer in hexadecimal, up to the largest 64-bit one.
  TStreamValue HexNumber() {
    const TMark at = Mark();
    Advance();  // '$'
    if (HexDigit(Peek()) < 0) Fail(Mark(), "Expected a hex digit after '$'" + Found());
    std::uint64_t n = 0;
    while (HexDigit(Peek()) >= 0) {
      // Tested before the shift, because another digit would pass the limit: $7FFFFFFFFFFFFFFF is
      // accepted, while $8000000000000000 is refused at its last digit.
      if (n > static_cast<std::uint64_t>(INT64_MAX) >> 4) Fail(at, "Integer out of range");
      n = n * 16 + static_cast<std::uint64_t>(HexDigit(Peek()));
      Advance();
    }
    if (IsIdentChar(Peek()) || Peek() == '.') Fail(at, "Invalid number");
    return TStreamValue::Integer(static_cast<std::int64_t>(n));
  }

  // "-12.3456" as the integer -123456, exactly.
  std::int64_t Currency(std::string_view text, TMark at) const {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    std::string frac(dot == std::string_view::npos ? "" : text.substr(dot + 1));
    if (frac.size() > 4) Fail(at, "A currency value has at most four decimals");
    frac.append(4 - frac.size(), '0');
    // The negative side reaches one further than the positive, as 64-bit integers do.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : INT64_MAX;
    const std::uint64_t f = std::stoull(frac);
    std::uint64_t w = 0;
    if (std::from_chars(whole.data(), whole.data() + whole.size(), w).ec != std::errc() ||
        w > (limit - f) / 10000)
      Fail(at, "Out of the range of a currency value");
    const std::uint64_t magnitude = w * 10000 + f;
    // Negates while still unsigned, which also works for the lowest value, 2 to the 63rd.
    return negative ? static_cast<std::int64_t>(~magnitude + 1)
                    : static_cast<std::int64_t>(magnitude);
  }

  TStreamValue SetValue() {
    Advance();  // '['
    std::vector<std::string> members;
    SkipSpace();
    // The empty set has its own branch because the loop demands a name each time round. For the
    // same reason a comma before ']' is refused.
    if (Peek() == ']') {
      Advance();
      return TStreamValue::SetOf(std::move(members));
    }
    for (;;) {
      SkipSpace();
      const TMark at = Mark();
      members.push_back(Ident(false, "a set member"));
      CheckLength(members.back(), at, "Set member");
      SkipSpace();
      if (Peek() == ']') break;
      if (Peek() != ',') Fail(Mark(), "Expected ',' or ']'" + Found());
      Advance();
    }
    Advance();
    return TStreamValue::SetOf(std::move(members));
  }

  TStreamValue ListValue() {
    // Taken before the bracket is passed, so an error about depth points at it. Lists count on the
    // same depth as components.
    TFormNesting nesting = Nest(Mark());
    Advance();  // '('
    TStreamValue v;
    v.Type = vaList;
    for (;;) {
      // Items are parted by white space alone; a comma would be refused as the start of a value.
      SkipSpace();
      if (Peek() == ')') break;
      if (AtEnd()) Fail(Mark(), "Expected ')' but the text ends");
      v.List.push_back(Value());
    }
    Advance();
    return v;
  }

  TStreamValue CollectionValue() {
    TFormNesting nesting = Nest(Mark());
    Advance();  // '<'
    TStreamValue v;
    v.Type = vaCollection;
    for (;;) {
      SkipSpace();
      if (Peek() == '>') break;
      const TMark at = Mark();
      // Also covers a text that ends inside the collection: Ident finds no name there and reports
      // the end.
      if (!SameText(Ident(false, "item or '>'"), "item")) Fail(at, "Expected item or '>'");
      TCollectionItemValue item;
      SkipBlanks();
      if (Peek() == '[') {
        Advance();
        SkipSpace();
        const TMark order_at = Mark();
        item.Order.push_back(Value());
        if (!item.Order[0].IsInteger()) Fail(order_at, "Item order is not an integer");
        SkipSpace();
        Expect(']');
      }
      for (;;) {
        SkipSpace();
        const TMark prop_at = Mark();
        if (AtEnd()) Fail(prop_at, "Missing end of item");
        const std::string id = Ident(true, "a property or end");
        SkipBlanks();
        // As in Record, '=' is tested first, so an item can have a property called end.
        if (Peek() == '=') {
          TPropertyRecord p = PropertyAfterName(id, prop_at);
          item.Properties.emplace_back(std::move(p.Name), std::move(p.Value));
        } else if (SameText(id, "end")) {
          break;
        } else {
          Fail(Mark(), "Expected '=' after " + id + Found());
        }
      }
      v.Items.push_back(std::move(item));
    }
    Advance();
    return v;
  }

  TStreamValue BinaryValue() {
    const TMark at = Mark();
    Advance();  // '{'
    SkipSpace();
    // Hex data that starts with a digit, as in "0A", skips this test and is not taken for a
    // source.
    if (IsIdentStart(Peek())) {
      // A word with a letter beyond F names a source; "BEEF" is hex.
      const TState st = Save();
      const std::string word = Ident(false, "a source");
      bool all_hex = true;
      // One character that is no hex digit is enough: "File" is a source, "CAFE" is data and is
      // read again from its first letter. A keyword made of the letters A to F alone could not be
      // told from data.
      for (char c : word) all_hex = all_hex && HexDigit(c) >= 0;
      if (!all_hex) return SourcedBinary(word, at);
      Restore(st);
    }
    std::string bytes;
    for (;;) {
      // White space may part the bytes but not the two digits of one byte: "41 42" is fine, "4 1"
      // is refused.
      SkipSpace();
      if (Peek() == '}') break;
      const int hi = HexDigit(Peek());
      if (hi < 0) Fail(Mark(), "Expected a hex digit or '}'" + Found());
      Advance();
      const int lo = HexDigit(Peek());
      if (lo < 0) Fail(Mark(), "Expected the second hex digit of a byte" + Found());
      Advance();
      // The first digit is the high half, so "41" gives 4 * 16 + 1 = 65.
      bytes += static_cast<char>(hi * 16 + lo);
    }
    Advance();
    return TStreamValue::Binary(std::move(bytes));
  }

  // Reads the arguments up to '}' first and then asks the callback for the bytes. Mistakes in the
  // arguments are therefore reported even where no source is set.
  TStreamValue SourcedBinary(const std::string& keyword, TMark at) {
    TBinarySourceRequest request;
    request.Keyword = keyword;
    for (;;) {
      SkipSpace();
      if (Peek() == '}') break;
      if (Peek() != '\'' && Peek() != '#')
        Fail(Mark(), "Expected a quoted argument or '}'" + Found());
      const TMark arg_at = Mark();
      const std::vector<TLiteralPart> parts = Literal();
      // An argument with a code above 127 is built as wide text and turned into UTF-8; others keep
      // their bytes as written.
      request.Arguments.push_back(HasWideEscape(parts) ? Utf16ToUtf8(WideText(parts))
                                                       : ByteText(parts, arg_at));
    }
    Advance();
    if (!options_.BinarySource)
      Fail(at, "Binary data from '" + keyword + "' is not available here");
    // These three tell the callback which component and property it is filling, as kept up to date
    // by Record and PropertyAfterName.
    request.ComponentClass = class_;
    request.ComponentName = name_;
    request.PropertyName = property_;
    request.Line = at.Line;
    request.Column = at.Column;
    std::vector<std::uint8_t> bytes;
    try {
      bytes = options_.BinarySource(request);
    } catch (const EParserError&) {
      // Such an error already has its own line and column, which must not be replaced.
      throw;
    } catch (const std::exception& e) {
      // Other errors know nothing of the text, so they are raised again with the place of the
      // opening brace.
      Fail(at, e.what());
    }
    // The stream stores this length in four bytes.
    if (bytes.size() > UINT32_MAX) Fail(at, "Binary data longer than 4 GiB");
    return TStreamValue::Binary(std::string(bytes.begin(), bytes.end()));
  }

  std::string_view s_;
  // Used when a binary source is met, so it has to stay alive for the whole parse.
  const TFormTextOptions& options_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
  int depth_ = 0;
  std::string class_, name_, property_;  // where a binary source is asked for
};

}  // namespace

std::string FormRecordToText(const TComponentRecord& root) {
  return TTextWriter().Write(root);
}

TComponentRecord FormTextToRecord(std::string_view text, const TFormTextOptions& options) {
  return TTextParser(text, options).Parse();
}

std::string FormBinaryToText(std::span<const std::uint8_t> bytes) {
  return FormRecordToText(ParseFormStream(bytes));
}

std::vector<std::uint8_t> FormTextToBinary(std::string_view text, const TFormTextOptions& options) {
  // Two kinds of error can come out: EParserError with line and column from the text, and
  // EWriteError without a place from the writing.
  return WriteFormStream(FormTextToRecord(text, options));
}

}  // namespace zb
