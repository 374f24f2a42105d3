// The binary component stream: parsing bytes into component records, checking
// every length against the bytes left before taking it, and writing records back.
#include "platform/components/FormStream.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/components/Classes.h"

namespace zb {

namespace {

constexpr std::uint8_t kSignature[4] = {'T', 'P', 'F', '0'};
// The high four bits mark a prefix byte and the low four carry the flags, so 0xF0 to 0xFF all read
// as a prefix.
constexpr std::uint8_t kPrefixMark = 0xF0;
constexpr std::uint8_t kKnownFlags = ffInherited | ffChildPos | ffInline;

// Takes a raw byte, not a TValueType, so that Collection can test a byte it has merely peeked at.
bool IsIntegerType(std::uint8_t t) {
  return t == static_cast<std::uint8_t>(vaInt8) || t == static_cast<std::uint8_t>(vaInt16) ||
         t == static_cast<std::uint8_t>(vaInt32) || t == static_cast<std::uint8_t>(vaInt64);
}

// The range of values the integer type `t` holds.
bool FitsIntegerType(TValueType t, std::int64_t v) {
  switch (t) {
    case vaInt8:
      return v >= INT8_MIN && v <= INT8_MAX;
    case vaInt16:
      return v >= INT16_MIN && v <= INT16_MAX;
    case vaInt32:
      return v >= INT32_MIN && v <= INT32_MAX;
    case vaInt64:
      return true;
    default:
      return false;
  }
}

// Writes control bytes as # and their code, so a stray byte cannot break up the message: a, tab, b
// comes out as 'a#9b'.
std::string Quoted(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      out += '#';
      out += std::to_string(u);
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string ClassNameTooLong(std::string_view name) {
  return "Class name longer than " + std::to_string(kMaxClassName) +
         " bytes: " + Quoted(name.substr(0, 32)) + "...";
}

// Reads a stream, keeping the component and property being read for messages.
class TFormParser {
 public:
  // The bytes are not copied and must stay alive until Parse returns.
  explicit TFormParser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  TComponentRecord Parse() {
    if (bytes_.size() < sizeof kSignature ||
        std::memcmp(bytes_.data(), kSignature, sizeof kSignature) != 0)
      Fail(0, "Invalid stream format: the TPF0 signature is missing");
    pos_ = sizeof kSignature;
    TComponentRecord root = Record();
    if (pos_ != bytes_.size()) {
      // Trailing bytes belong to no component, so with both names empty the message speaks of the
      // stream.
      component_.clear();
      property_.clear();
      Fail(pos_, "Unexpected data after the end of the form");
    }
    return root;
  }

 private:
  // One more level of nesting, refused past the limit at byte `at`.
  TFormNesting Nest(std::size_t at) {
    // The guard must be kept in a named local: a discarded one would count the level down again at
    // once.
    return TFormNesting(depth_, [this, at](const std::string& reason) { Fail(at, reason); });
  }

  [[noreturn]] void Fail(std::size_t at, const std::string& reason) const {
    ThrowReadError(component_, property_, at, reason);
  }

  // Relies on pos_ not passing the end, or the subtraction would wrap; Peek and Need keep this by
  // checking before a read moves on.
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // Compares with the bytes left and not with pos_ + n, which could overflow. `at` is where the
  // item began, which may lie before pos_, so the message points at its start.
  void Need(std::size_t n, std::size_t at, const char* what) const {
    if (n > Remaining())
      Fail(at, std::string(what) + " runs past the end of the stream (" + std::to_string(n) +
                   " bytes wanted, " + std::to_string(Remaining()) + " left)");
  }

  // Throws at the end of the data, so the loops that wait for a zero byte stop with an error on a
  // cut-off stream.
  std::uint8_t Peek() const {
    if (pos_ >= bytes_.size()) Fail(pos_, "Unexpected end of the stream");
    return bytes_[pos_];
  }

  std::uint8_t Byte() {
    const std::uint8_t b = Peek();
    ++pos_;
    return b;
  }

  // `n` bytes little-endian, unsigned.
  std::uint64_t Unsigned(std::size_t n, const char* what) {
    Need(n, pos_, what);
    std::uint64_t v = 0;
    // Goes from the last byte to the first: for 34 12 (hex), v becomes 0x12 and then 0x1234.
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | bytes_[pos_ + i];
    pos_ += n;
    return v;
  }

  std::string Take(std::size_t n, std::size_t at, const char* what) {
    Need(n, at, what);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
  }

  std::string ShortString(const char* what) {
    // Taken before the length byte, so an error about the text points at that byte.
    const std::size_t at = pos_;
    const std::uint8_t len = Byte();
    return Take(len, at, what);
  }

  // Reads in stream order: optional prefix with child position, class, name, properties up to a
  // zero byte, then children up to another. Each child is read by this same method.
  TComponentRecord Record() {
    TComponentRecord r;
    r.Offset = pos_;
    TFormNesting nesting = Nest(pos_);
    // A byte of 0xF2 is a prefix with ffChildPos, while 7 is the length of a seven-letter class
    // name.
    if (Peek() >= kPrefixMark) {
      const std::size_t at = pos_;
      r.Flags = Byte() & 0x0F;
      // The writer puts out no prefix when there are no flags, so a bare 0xF0 could not be written
      // back as it was read.
      if (r.Flags == 0) Fail(at, "Prefix byte without flags");
      if ((r.Flags & ~kKnownFlags) != 0)
        Fail(at, "Unknown prefix flags " + std::to_string(r.Flags));
      if (r.Flags & ffChildPos) {
        const std::size_t value_at = pos_;
        r.ChildPos = Value();
        if (!r.ChildPos.IsInteger()) Fail(value_at, "Child position is not an integer");
      }
    }
    const std::size_t class_at = pos_;
    r.ClassName = ShortString("Class name");
    if (!IsValidIdent(r.ClassName)) Fail(class_at, "Invalid class name " + Quoted(r.ClassName));
    // Without a prefix, a length of 240 or more has already been taken for one above. After a
    // prefix it can arrive here, so the limit needs its own check.
    if (r.ClassName.size() > kMaxClassName) Fail(class_at, ClassNameTooLong(r.ClassName));
    const std::size_t name_at = pos_;
    r.Name = ShortString("Component name");
    if (!r.Name.empty() && !IsValidIdent(r.Name))
      Fail(name_at, Quoted(r.Name) + " is not a valid component name");

    // Saved so that messages name the parent again once a child has been read; an unnamed
    // component goes by its class.
    const std::string outer = component_;
    component_ = r.Name.empty() ? r.ClassName : r.Name;
    r.Properties = Properties();
    while (Peek() != 0) r.Children.push_back(Record());
    ++pos_;
    component_ = outer;
    return r;
  }

  // Name and value pairs up to an empty name.
  std::vector<TPropertyRecord> Properties() {
    std::vector<TPropertyRecord> props;
    // Empty for a component's own properties. Inside a collection it holds the collection's name,
    // so messages read like "Items.Caption".
    const std::string outer = property_;
    while (Peek() != 0) {
      TPropertyRecord p;
      p.Offset = pos_;
      p.Name = ShortString("Property name");
      if (!IsDottedIdent(p.Name)) Fail(p.Offset, "Invalid property name " + Quoted(p.Name));
      property_ = outer.empty() ? p.Name : outer + "." + p.Name;
      p.Value = Value();
      property_ = outer;
      props.push_back(std::move(p));
    }
    // Steps over the zero byte that ended the list, leaving pos_ on what follows the properties.
    ++pos_;
    return props;
  }

  TStreamValue Value() {
    // The position of the type byte, which most errors about this value report.
    const std::size_t at = pos_;
    const std::uint8_t type = Byte();
    TStreamValue v;
    if (type > static_cast<std::uint8_t>(vaUTF8String))
      Fail(at, "Invalid value type " + std::to_string(type));
    v.Type = static_cast<TValueType>(type);
    switch (v.Type) {
      case vaNull:
        Fail(at, "End-of-list marker where a value belongs");
      case vaList: {
        // Lists, collections and components share one depth count: a list in a component at level
        // 60 can have three more lists nested inside it.
        TFormNesting nesting = Nest(at);
        while (Peek() != 0) v.List.push_back(Value());
        ++pos_;
        break;
      }
      case vaInt8:
        // The cast to the signed type of the same width comes first, so the byte 0xFF becomes -1
        // and not 255.
        v.Int = static_cast<std::int8_t>(Unsigned(1, "Integer"));
        break;
      case vaInt16:
        v.Int = static_cast<std::int16_t>(Unsigned(2, "Integer"));
        break;
      case vaInt32:
        v.Int = static_cast<std::int32_t>(Unsigned(4, "Integer"));
        break;
      case vaInt64:
      case vaCurrency:
        v.Int = static_cast<std::int64_t>(Unsigned(8, "Integer"));
        break;
      case vaExtended: {
        Need(10, at, "Float");
        // The ten bytes are kept raw, so they can be written back bit for bit without rounding.
        std::memcpy(v.Extended.data(), bytes_.data() + pos_, 10);
        pos_ += 10;
        break;
      }
      case vaSingle: {
        const auto bits = static_cast<std::uint32_t>(Unsigned(4, "Float"));
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        // A double holds any float exactly, so the writer gets the same four bytes by narrowing it
        // again.
        v.Real = f;
        break;
      }
      case vaDate: {
        const std::uint64_t bits = Unsigned(8, "Float");
        std::memcpy(&v.Real, &bits, sizeof v.Real);
        break;
      }
      case vaString:
      case vaIdent:
        v.Bytes = ShortString(v.Type == vaIdent ? "Identifier" : "String");
        break;
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaBinary:
      case vaLString:
      case vaUTF8String: {
        // The length comes from the stream, and Take compares it with the bytes left before it
        // allocates the string.
        const auto len = static_cast<std::size_t>(Unsigned(4, "Length"));
        v.Bytes = Take(len, at, v.Type == vaBinary ? "Binary data" : "String");
        break;
      }
      case vaWString: {
        const auto count = static_cast<std::size_t>(Unsigned(4, "Length"));
        // Checked before the resize, so that a count the data cannot fill does not allocate
        // memory. With 5 bytes left, a count of 3 is more than 5 / 2 = 2, and Need reports 6 bytes
        // wanted.
        if (count > Remaining() / 2) Need(count * 2, at, "Wide string");
        v.Wide.resize(count);
        for (std::size_t i = 0; i < count; ++i)
          v.Wide[i] = static_cast<char16_t>(bytes_[pos_ + 2 * i] | (bytes_[pos_ + 2 * i + 1] << 8));
        pos_ += count * 2;
        break;
      }
      case vaSet:
        for (;;) {
          const std::size_t member_at = pos_;
          std::string member = ShortString("Set member");
          // The end of a set is a zero length byte, which ShortString returns as an empty name.
          if (member.empty()) break;
          if (!IsValidIdent(member)) Fail(member_at, "Invalid set member " + Quoted(member));
          v.Set.push_back(std::move(member));
        }
        break;
      case vaCollection:
        Collection(v, at);
        break;
    }
    // Looks at this value alone; members of lists and collections have had the same check in their
    // own Value call.
    const std::string problem = CheckStoredValue(v);
    if (!problem.empty()) Fail(at, problem);
    return v;
  }

  // Items up to an end byte; each an optional integer order, a list marker,
  // then properties up to an empty name.
  void Collection(TStreamValue& v, std::size_t at) {
    TFormNesting nesting = Nest(at);
    while (Peek() != 0) {
      TCollectionItemValue item;
      // The list marker is not an integer type, so one peeked byte tells whether an order comes
      // first.
      if (IsIntegerType(Peek())) item.Order.push_back(Value());
      const std::size_t marker_at = pos_;
      if (Byte() != static_cast<std::uint8_t>(vaList))
        Fail(marker_at, "Collection item does not begin with a list marker");
      // Properties takes the zero byte that ends the item, so the next zero this loop sees ends
      // the collection. The offsets of the item's properties are dropped.
      for (TPropertyRecord& p : Properties())
        item.Properties.emplace_back(std::move(p.Name), std::move(p.Value));
      v.Items.push_back(std::move(item));
    }
    ++pos_;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string component_;
  std::string property_;
};

// Writes a record tree, checking what the parser would refuse.
class TFormWriter {
 public:
  std::vector<std::uint8_t> Write(const TComponentRecord& root) {
    out_.assign(std::begin(kSignature), std::end(kSignature));
    Record(root);
    // Moves the buffer out, leaving the writer with nothing of use; WriteFormStream makes a new
    // one for each call.
    return std::move(out_);
  }

 private:
  // One more level of nesting, refused past the limit.
  TFormNesting Nest() {
    // Throws without a position, since a record tree being written has no place in a source to
    // point to.
    return TFormNesting(depth_, [](const std::string& reason) { throw EWriteError(reason); });
  }

  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Type(TValueType t) { Byte(static_cast<std::uint8_t>(t)); }
  void Unsigned(std::uint64_t v, std::size_t n) {
    // Low byte first, as the parser reads it: 0x1234 in two bytes gives 34 12.
    for (std::size_t i = 0; i < n; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Raw(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

  void ShortString(std::string_view s, const char* what) {
    // The length has to fit one byte.
    if (s.size() > 255)
      throw EWriteError(std::string(what) + " longer than 255 bytes: " + Quoted(s.substr(0, 32)) +
                        "...");
    Byte(static_cast<std::uint8_t>(s.size()));
    Raw(s);
  }

  void Length(std::size_t n) {
    if (n > UINT32_MAX) throw EWriteError("Value longer than 4 GiB");
    Unsigned(n, 4);
  }

  void Record(const TComponentRecord& r) {
    TFormNesting nesting = Nest();
    if (r.Flags != 0) {
      if ((r.Flags & ~kKnownFlags) != 0)
        throw EWriteError("Unknown prefix flags " + std::to_string(r.Flags));
      Byte(kPrefixMark | r.Flags);
      // The position follows the prefix and comes before the class name. A ChildPos set without
      // the flag is not written.
      if (r.Flags & ffChildPos) {
        if (!r.ChildPos.IsInteger()) throw EWriteError("Child position is not an integer");
        Value(r.ChildPos);
      }
    }
    if (!IsValidIdent(r.ClassName)) throw EWriteError("Invalid class name " + Quoted(r.ClassName));
    // Stricter than the 255 bytes ShortString allows, because a length of 240 would be read back
    // as a prefix byte.
    if (r.ClassName.size() > kMaxClassName) throw EWriteError(ClassNameTooLong(r.ClassName));
    if (!r.Name.empty() && !IsValidIdent(r.Name))
      throw EWriteError(Quoted(r.Name) + " is not a valid component name");
    ShortString(r.ClassName, "Class name");
    ShortString(r.Name, "Component name");
    for (const TPropertyRecord& p : r.Properties) Property(p.Name, p.Value);
    // Ends the properties, and the zero after the children ends those. Both are written even for
    // empty lists, so a bare component closes with two zero bytes.
    Byte(0);
    for (const TComponentRecord& child : r.Children) Record(child);
    Byte(0);
  }

  void Property(const std::string& name, const TStreamValue& value) {
    if (!IsDottedIdent(name)) throw EWriteError("Invalid property name " + Quoted(name));
    ShortString(name, "Property name");
    Value(value);
  }

  void Value(const TStreamValue& v) {
    // Must come before the cases below: they cut integers to their width and doubles to floats,
    // which loses no high bits and makes no infinity once the value has passed.
    const std::string problem = CheckStoredValue(v);
    if (!problem.empty()) throw EWriteError(problem);
    Type(v.Type);
    switch (v.Type) {
      case vaNull:
        break;  // refused by CheckStoredValue
      case vaList: {
        TFormNesting nesting = Nest();
        for (const TStreamValue& item : v.List) Value(item);
        Byte(0);
        break;
      }
      case vaInt8:
        // Writes the low byte of the two's complement form, so -1 gives FF and -128 gives 80.
        Unsigned(static_cast<std::uint64_t>(v.Int), 1);
        break;
      case vaInt16:
        Unsigned(static_cast<std::uint64_t>(v.Int), 2);
        break;
      case vaInt32:
        Unsigned(static_cast<std::uint64_t>(v.Int), 4);
        break;
      case vaInt64:
      case vaCurrency:
        Unsigned(static_cast<std::uint64_t>(v.Int), 8);
        break;
      case vaExtended:
        out_.insert(out_.end(), v.Extended.begin(), v.Extended.end());
        break;
      case vaSingle: {
        // Rounds to the nearest float when the double has more digits than a float can hold.
        const auto f = static_cast<float>(v.Real);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Unsigned(bits, 4);
        break;
      }
      case vaDate: {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v.Real, sizeof bits);
        Unsigned(bits, 8);
        break;
      }
      case vaString:
        ShortString(v.Bytes, "String");
        break;
      case vaIdent:
        ShortString(v.Bytes, "Identifier");
        break;
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaBinary:
      case vaLString:
      case vaUTF8String:
        Length(v.Bytes.size());
        Raw(v.Bytes);
        break;
      case vaWString:
        // Counts 16-bit units and not bytes, as the parser expects.
        Length(v.Wide.size());
        for (char16_t u : v.Wide) Unsigned(u, 2);
        break;
      case vaSet:
        for (const std::string& m : v.Set) ShortString(m, "Set member");
        Byte(0);
        break;
      case vaCollection: {
        TFormNesting nesting = Nest();
        for (const TCollectionItemValue& item : v.Items) {
          // Order is a vector used as an optional value: empty for no order, otherwise exactly one
          // integer.
          if (item.Order.size() > 1 || (item.Order.size() == 1 && !item.Order[0].IsInteger()))
            throw EWriteError("Collection item order is not one integer");
          if (!item.Order.empty()) Value(item.Order[0]);
          Type(vaList);
          for (const auto& [name, value] : item.Properties) Property(name, value);
          // Ends the item's properties; the zero after the loop ends the collection. An empty
          // collection is its type byte and one zero.
          Byte(0);
        }
        Byte(0);
        break;
      }
    }
  }

  std::vector<std::uint8_t> out_;
  int depth_ = 0;
};

}  // namespace

void ThrowReadError(std::string_view component, std::string_view property, std::size_t offset,
                    std::string_view reason) {
  std::string where;
  if (!component.empty()) where = std::string(component);
  // The dot is added just when both names are there: "Form1.Caption", but "Caption" alone without
  // a component.
  if (!property.empty()) where += (where.empty() ? "" : ".") + std::string(property);
  std::string msg = "Error reading ";
  msg += where.empty() ? std::string("the stream") : where;
  msg += " at byte " + std::to_string(offset) + ": ";
  msg += reason;
  throw EReadError(msg);
}

bool IsDottedIdent(std::string_view s) {
  if (s.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = s.find('.', start);
    // For the last part dot is npos, so the length is huge and substr cuts it to what is left.
    // "Font.Name" is tested as "Font" and then "Name".
    if (!IsValidIdent(std::string(s.substr(start, dot - start)))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// CheckStoredValue refuses these as identifiers, because the text form would read them back as a
// boolean or nil.
bool IsReservedValueWord(std::string_view s) {
  const std::string word(s);
  return SameText(word, "True") || SameText(word, "False") || SameText(word, "nil");
}

std::string CheckStoredValue(const TStreamValue& v) {
  switch (v.Type) {
    case vaNull:
      return "End-of-list marker where a value belongs";
    case vaInt8:
    case vaInt16:
    case vaInt32:
      if (!FitsIntegerType(v.Type, v.Int))
        return "Integer " + std::to_string(v.Int) + " does not fit a " + ValueTypeName(v.Type);
      return {};
    case vaIdent:
      if (!IsDottedIdent(v.Bytes) || IsReservedValueWord(v.Bytes))
        return "Invalid identifier " + Quoted(v.Bytes);
      return {};
    case vaExtended: {
      long double value = 0;
      // The converted number is not used; what counts is whether the conversion succeeds.
      if (!ExtendedToLongDouble(v.Extended, value))
        return "80-bit float that is not a finite normal number";
      return {};
    }
    case vaSingle:
      // A double such as 1e39 is finite but too large for a float, so its size is tested as well.
      if (!std::isfinite(v.Real) || std::fabs(v.Real) > FLT_MAX)
        return "4-byte float that is not finite";
      return {};
    case vaSet:
      for (const std::string& m : v.Set)
        if (!IsValidIdent(m)) return "Invalid set member " + Quoted(m);
      return {};
    case vaDate:
      if (!std::isfinite(v.Real)) return "Date that is not a finite number";
      return {};
    default:
      // The types that land here have no rule about their content; their lengths are checked where
      // they are written.
      return {};
  }
}

TComponentRecord ParseFormStream(std::span<const std::uint8_t> bytes) {
  return TFormParser(bytes).Parse();
}

std::vector<std::uint8_t> WriteFormStream(const TComponentRecord& root) {
  return TFormWriter().Write(root);
}

}  // namespace zb
