// The binary component stream as records: every value type read and written
// back, integer widths, the prefix byte, a stored window of another writer,
// and every refusal with its message and byte offset.
#include "platform/components/FormStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "StreamTestClasses.h"

namespace zb::test {
namespace {

// A stream with one TProbe record "P" holding property "V" with `value`.
Bytes WithValue(const Bytes& value) {
  // The signature takes 4 bytes, "TProbe" 7 and "P" 2, so the property name begins at byte 13 and
  // the value's type byte sits at 15.
  return OneRecord("TProbe", "P", Cat({S("V"), value}));
}

// Flags, child position, properties and children keep their defaults, so a caller changes only
// what its case is about.
TComponentRecord NamedRecord(const std::string& cls, const std::string& name) {
  TComponentRecord r;
  r.ClassName = cls;
  r.Name = name;
  return r;
}

// Builds values of a type the TStreamValue factories would not choose by themselves, such as a
// long string for a short text. Without fill only the type is set; the check is needed because
// calling an empty std::function throws.
TStreamValue Make(TValueType type, const std::function<void(TStreamValue&)>& fill = {}) {
  TStreamValue v;
  v.Type = type;
  if (fill) fill(v);
  return v;
}

// One stored form and the value it must parse to. Name also becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct ValueCase {
  const char* Name;
  Bytes Stored;  // type byte and data
  TStreamValue Expected;
};

// 1.5 as an 80-bit float: mantissa 0xC000000000000000 (integer bit and the half),
// exponent 0x3FFF (2^0).
const Bytes kExtended15 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x3F};

// The rows follow the type bytes from 0x01 to 0x14, so a row's index is its type byte less one. A
// later test picks rows 4, 17 and 19 by number, so a row inserted or moved breaks it. Integer
// samples are chosen so that their smallest width is the type in the row: -32768 still fits 0x03
// and 1 << 40 needs 0x13.
const ValueCase kValueCases[] = {
    {"List",
     {0x01, 0x02, 0x05, 0x06, 0x01, 'a', 0x00},
     Make(vaList,
          [](TStreamValue& v) {
            // A list may mix types: 0x02 0x05 is the integer 5, 0x06 0x01 'a' the string, and the
            // final 0x00 ends the list.
            v.List = {TStreamValue::Integer(5), TStreamValue::String("a")};
          })},
    {"Int8", {0x02, 0xFB}, TStreamValue::Integer(-5)},
    {"Int16", Cat({{0x03}, U16(0x8000)}), TStreamValue::Integer(-32768)},
    {"Int32", Cat({{0x04}, U32(0x80000000u)}), TStreamValue::Integer(INT32_MIN)},
    {"Extended", Cat({{0x05}, kExtended15}),
     Make(vaExtended,
          [](TStreamValue& v) { std::memcpy(v.Extended.data(), kExtended15.data(), 10); })},
    {"String", Cat({{0x06}, S("abc")}), TStreamValue::String("abc")},
    {"Ident", Cat({{0x07}, S("clGreen")}), TStreamValue::Ident("clGreen")},
    {"False", {0x08}, TStreamValue::Boolean(false)},
    {"True", {0x09}, TStreamValue::Boolean(true)},
    {"Binary", Cat({{0x0A}, U32(3), {1, 2, 3}}), TStreamValue::Binary("\x01\x02\x03")},
    {"Set", Cat({{0x0B}, S("psA"), S("psC"), {0x00}}), TStreamValue::SetOf({"psA", "psC"})},
    {"LString", Cat({{0x0C}, U32(3), Raw("abc")}),
     Make(vaLString, [](TStreamValue& v) { v.Bytes = "abc"; })},
    {"Nil", {0x0D}, TStreamValue::Nil()},
    // Two items: one without an order holding X = 1, one with order 7 and no properties.
    {"Collection",
     Cat({{0x0E, 0x01}, S("X"), {0x02, 0x01, 0x00}, {0x02, 0x07, 0x01, 0x00}, {0x00}}),
     Make(vaCollection,
          [](TStreamValue& v) {
            // An item opens with the list marker 0x01 and its properties end with 0x00. The second
            // item has 0x02 0x07 in front of the marker, which is its order; a last 0x00 ends the
            // collection.
            v.Items.resize(2);
            v.Items[0].Properties.emplace_back("X", TStreamValue::Integer(1));
            v.Items[1].Order.push_back(TStreamValue::Integer(7));
          })},
    {"Single", Cat({{0x0F}, U32(0x3FC00000)}),
     Make(vaSingle, [](TStreamValue& v) { v.Real = 1.5; })},
    {"Currency", Cat({{0x10}, U64(12345)}),
     Make(vaCurrency, [](TStreamValue& v) { v.Int = 12345; })},
    {"Date", Cat({{0x11}, U64(0x4004000000000000ull)}),
     Make(vaDate, [](TStreamValue& v) { v.Real = 2.5; })},
    {"WString", Cat({{0x12}, U32(2), U16('a'), U16(0x3042)}),
     Make(vaWString, [](TStreamValue& v) { v.Wide = u"a\u3042"; })},
    {"Int64", Cat({{0x13}, U64(1ull << 40)}), TStreamValue::Integer(1ll << 40)},
    {"UTF8String", Cat({{0x14}, U32(3), {0xE3, 0x81, 0x82}}),
     Make(vaUTF8String, [](TStreamValue& v) { v.Bytes = "\xE3\x81\x82"; })},
};

// Holds no state; it only lets the test below run once per table row.
class ValueTypes : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTypes, ReadAndWrittenBack) {
  const Bytes stream = WithValue(GetParam().Stored);
  const TComponentRecord r = ParseFormStream(stream);
  ASSERT_EQ(r.Properties.size(), 1u);
  EXPECT_EQ(r.Properties[0].Name, "V");
  EXPECT_EQ(r.Properties[0].Offset, 13u);  // "TPF0", "TProbe", "P"
  // The comparison includes the type, so a long string read as a short one would fail even though
  // the text is equal.
  EXPECT_EQ(r.Properties[0].Value, GetParam().Expected);
  // The writer must keep the type it was given: the "abc" read from 0x0C goes back as 0x0C and not
  // as the shorter 0x06.
  EXPECT_EQ(WriteFormStream(r), stream);
}

// The name function labels each run by its row, for instance
// AllTypes/ValueTypes.ReadAndWrittenBack/Int16, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(AllTypes, ValueTypes, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Row 17 is the wide string, whose U+3042 becomes the three bytes E3 81 82, and row 19 already
// holds those bytes. Row 4 is the 80-bit float.
TEST(FormStream, ValueTextIsUtf8WhateverTheStringType) {
  EXPECT_EQ(kValueCases[17].Expected.Text(), "a\xE3\x81\x82");  // wide
  EXPECT_EQ(kValueCases[19].Expected.Text(), "\xE3\x81\x82");   // UTF-8
  // Starts at 0 so that the comparison with 1.5 shows the conversion filled it in. 1.5 is exact in
  // binary, so plain equality is right.
  long double x = 0;
  ASSERT_TRUE(ExtendedToLongDouble(kValueCases[4].Expected.Extended, x));
  EXPECT_EQ(x, 1.5L);
}

// Takes the values on both sides of each width's limit. Negative ones are written as their two's
// complement bits: -129 is 0xFF7F in 16 bits, and one below INT32_MIN is ~(1 << 31) in 64 bits.
TEST(FormStream, IntegersTakeTheSmallestWidth) {
  const struct {
    std::int64_t Value;
    Bytes Stored;
  } cases[] = {
      {0, {0x02, 0x00}},
      {127, {0x02, 0x7F}},
      {-128, {0x02, 0x80}},
      {128, Cat({{0x03}, U16(128)})},
      {-129, Cat({{0x03}, U16(0xFF7F)})},
      {32767, Cat({{0x03}, U16(0x7FFF)})},
      {32768, Cat({{0x04}, U32(32768)})},
      {-32769, Cat({{0x04}, U32(0xFFFF7FFFu)})},
      {INT32_MAX, Cat({{0x04}, U32(0x7FFFFFFF)})},
      {INT32_MIN, Cat({{0x04}, U32(0x80000000u)})},
      {1ll << 31, Cat({{0x13}, U64(1ull << 31)})},
      {-(1ll << 31) - 1, Cat({{0x13}, U64(~(1ull << 31))})},
  };
  for (const auto& c : cases) {
    TComponentRecord r = NamedRecord("TProbe", "P");
    // The trailing 0 is the offset, which says where a property was read and has no meaning in a
    // record built in code.
    r.Properties.push_back({"V", TStreamValue::Integer(c.Value), 0});
    EXPECT_EQ(WriteFormStream(r), WithValue(c.Stored)) << c.Value;
  }
}

// Parses a complete window with nested components and writes it again. The final byte comparison
// means the writer must make the same choices of type and width as the stream's own writer did.
TEST(FormStream, AnotherWritersWindowIsReadWhole) {
  const TComponentRecord r = ParseFormStream(kForm1);
  EXPECT_EQ(r.ClassName, "TTestForm");
  EXPECT_EQ(r.Name, "Form1");
  EXPECT_EQ(r.Flags, 0);
  // Must stop the test on failure, since the checks below index properties up to 14.
  ASSERT_EQ(r.Properties.size(), 21u);
  EXPECT_EQ(r.Properties[0].Name, "Left");
  // 4 bytes of signature, 10 for "TTestForm" with its length byte and 6 for "Form1" put the first
  // property at byte 20.
  EXPECT_EQ(r.Properties[0].Offset, 20u);
  EXPECT_EQ(r.Properties[0].Value, TStreamValue::Integer(193));
  EXPECT_EQ(r.Properties[4].Value.Text(), "\u30BE\u30EB\u30DF");
  EXPECT_EQ(r.Properties[9].Name, "Font.Color");
  // A reference to another component is an identifier with its name; the record parser does not
  // look the component up.
  EXPECT_EQ(r.Properties[14].Value, TStreamValue::Ident("MainMenu1"));

  ASSERT_EQ(r.Children.size(), 2u);
  EXPECT_EQ(r.Children[0].Name, "Image1");
  EXPECT_EQ(r.Children[0].Properties.size(), 5u);
  // The menu's items are child records of the menu, and sub-items are children of their item, so
  // the tree is walked one level at a time.
  const TComponentRecord& menu = r.Children[1];
  EXPECT_EQ(menu.ClassName, "TMainMenu");
  ASSERT_EQ(menu.Children.size(), 1u);
  const TComponentRecord& game = menu.Children[0];
  EXPECT_EQ(game.Name, "Game1");
  ASSERT_EQ(game.Children.size(), 2u);
  EXPECT_EQ(game.Children[0].Name, "GameStart1");
  EXPECT_EQ(game.Children[0].Properties[1].Value, TStreamValue::Integer(120));
  EXPECT_EQ(game.Children[1].Name, "Exit1");
  EXPECT_TRUE(game.Children[1].Children.empty());

  EXPECT_EQ(WriteFormStream(r), kForm1);
}

TEST(FormStream, FixtureFileHoldsTheSameBytes) {
  // Binary mode prevents newline translation from altering the bytes. ZB_STREAM_FIXTURES has to be
  // a string literal, because it is joined to the file name at compile time.
  std::ifstream in(ZB_STREAM_FIXTURES "/Form1.bin", std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration. Stream buffer iterators also take whitespace bytes as they are.
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, kForm1);
}

// A root holding one child whose record opens with `prefix`.
Bytes WithChildPrefix(const Bytes& prefix) {
  // The 0x00 after "Root" ends the root's empty property list, so the child begins at byte 4 + 7 +
  // 5 + 1 = 17. The pair after "Kid" ends the child's properties and children, and the last one
  // ends the root's children.
  return Cat({Raw("TPF0"),
              S("TProbe"),
              S("Root"),
              {0x00},
              prefix,
              S("TProbe"),
              S("Kid"),
              {0x00, 0x00},
              {0x00}});
}

// The prefix is 0xF0 plus the flags: 1 inherited, 2 child position, 4 inline, so 0xF7 sets all
// three. A position follows the prefix as an ordinary integer value; 0x03 0x2C 0x01 is the 16-bit
// 300, low byte first.
TEST(FormStream, PrefixByteGivesInheritedChildPositionAndInline) {
  const struct {
    Bytes Prefix;
    std::uint8_t Flags;
    TStreamValue ChildPos;
  } cases[] = {
      {{0xF1}, ffInherited, {}},
      {{0xF2, 0x02, 0x03}, ffChildPos, TStreamValue::Integer(3)},
      {{0xF4}, ffInline, {}},
      {{0xF7, 0x03, 0x2C, 0x01}, ffInherited | ffChildPos | ffInline, TStreamValue::Integer(300)},
  };
  for (const auto& c : cases) {
    const Bytes stream = WithChildPrefix(c.Prefix);
    const TComponentRecord r = ParseFormStream(stream);
    ASSERT_EQ(r.Children.size(), 1u);
    EXPECT_EQ(r.Children[0].Flags, c.Flags);
    // Rows without the position flag expect a default value here, so nothing may be filled in when
    // the flag is absent.
    EXPECT_EQ(r.Children[0].ChildPos, c.ChildPos);
    EXPECT_EQ(r.Children[0].Name, "Kid");
    // The child's offset is that of its prefix byte and not of the class name behind it.
    EXPECT_EQ(r.Children[0].Offset, 17u);
    EXPECT_EQ(WriteFormStream(r), stream);
  }
}

TEST(FormStream, RefusesWhatItCannotPlaceWithTheByteOffset) {
  const Bytes head = Cat({Raw("TPF0"), S("TProbe"), S("P")});  // the property starts at byte 13
  Bytes deep = Cat({head, S("V")});
  // The lists open at bytes 15 to 78, and the last one is refused. That fits the component record
  // itself counting as one level, which leaves room for 63 lists.
  for (int i = 0; i < kMaxFormNesting; ++i) deep.push_back(0x01);  // lists in lists

  const struct {
    const char* Name;
    Bytes Stream;
    // The message names the component and property once they are known, as in "P.V", and otherwise
    // just the stream. The offset may be the value's type byte or, for an integer cut short, the
    // first data byte after it. The wide length 0x80000000 counts two-byte units, so the wanted
    // 4294967296 bytes need more than 32 bits; a 32-bit product would wrap to 0 and pass the
    // check.
    std::string Message;
  } cases[] = {
      {"empty",
       {},
       "Error reading the stream at byte 0: Invalid stream format: the TPF0 signature is missing"},
      {"signature", Cat({Raw("TPF1"), S("TProbe"), S("P"), {0, 0}}),
       "Error reading the stream at byte 0: Invalid stream format: the TPF0 signature is missing"},
      {"name length", Cat({Raw("TPF0"), S("TProbe"), {0x05}, Raw("P")}),
       "Error reading the stream at byte 11: Component name runs past the end of the stream (5 "
       "bytes wanted, 1 left)"},
      {"binary length", Cat({head, S("Blob"), {0x0A}, U32(0xFFFFFFF0u), {1, 2}}),
       "Error reading P.Blob at byte 18: Binary data runs past the end of the stream (4294967280 "
       "bytes wanted, 2 left)"},
      {"wide length", Cat({head, S("V"), {0x12}, U32(0x80000000u), {1, 2}}),
       "Error reading P.V at byte 15: Wide string runs past the end of the stream (4294967296 "
       "bytes wanted, 2 left)"},
      {"long string length", Cat({head, S("V"), {0x0C}, U32(3), Raw("ab")}),
       "Error reading P.V at byte 15: String runs past the end of the stream (3 bytes wanted, 2 "
       "left)"},
      {"integer cut short", Cat({head, S("V"), {0x04, 0x01}}),
       "Error reading P.V at byte 16: Integer runs past the end of the stream (4 bytes wanted, 1 "
       "left)"},
      {"value type", Cat({head, S("V"), {0x15}, {0, 0}}),
       "Error reading P.V at byte 15: Invalid value type 21"},
      {"end marker as value", Cat({head, S("V"), {0x00}, {0, 0}}),
       "Error reading P.V at byte 15: End-of-list marker where a value belongs"},
      {"identifier", Cat({head, S("V"), {0x07}, S("True"), {0, 0}}),
       "Error reading P.V at byte 15: Invalid identifier 'True'"},
      {"set member", Cat({head, S("V"), {0x0B}, S("a b"), {0x00}, {0, 0}}),
       "Error reading P.V at byte 16: Invalid set member 'a b'"},
      {"property name", Cat({head, S("1x"), {0x08}, {0, 0}}),
       "Error reading P at byte 13: Invalid property name '1x'"},
      {"component name", Cat({Raw("TPF0"), S("TProbe"), S("1P"), {0, 0}}),
       "Error reading the stream at byte 11: '1P' is not a valid component name"},
      {"class name", Cat({Raw("TPF0"), S(""), S("P"), {0, 0}}),
       "Error reading the stream at byte 4: Invalid class name ''"},
      {"infinite float",
       Cat({head, S("V"), {0x05}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}, {0, 0}}),
       "Error reading P.V at byte 15: 80-bit float that is not a finite normal number"},
      {"unnormal float",
       Cat({head, S("V"), {0x05}, {1, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x3F}, {0, 0}}),
       "Error reading P.V at byte 15: 80-bit float that is not a finite normal number"},
      {"item marker", Cat({head, S("V"), {0x0E, 0x02, 0x01, 0x08}, {0, 0, 0}}),
       "Error reading P.V at byte 18: Collection item does not begin with a list marker"},
      {"prefix without flags", Cat({Raw("TPF0"), {0xF0}, S("TProbe"), S("P"), {0, 0}}),
       "Error reading the stream at byte 4: Prefix byte without flags"},
      {"unknown prefix flag", Cat({Raw("TPF0"), {0xF8}, S("TProbe"), S("P"), {0, 0}}),
       "Error reading the stream at byte 4: Unknown prefix flags 8"},
      {"long class name after a prefix",
       Cat({Raw("TPF0"), {0xF1}, S("T" + std::string(239, 'x')), S("P"), {0, 0}}),
       "Error reading the stream at byte 5: Class name longer than 239 bytes: "
       "'Txxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'..."},
      {"child position", Cat({Raw("TPF0"), {0xF2, 0x06}, S("x"), S("TProbe"), S("P"), {0, 0}}),
       "Error reading the stream at byte 5: Child position is not an integer"},
      {"cut short", Cat({head, S("V"), {0x08}}),
       "Error reading P at byte 16: Unexpected end of the stream"},
      {"trailing bytes", Cat({head, {0, 0, 0x00}}),
       "Error reading the stream at byte 15: Unexpected data after the end of the form"},
      {"too deep", deep, "Error reading P.V at byte 78: Nesting deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    try {
      ParseFormStream(c.Stream);
      // Reached only when parsing did not throw. It records the failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EReadError& e) {
      // The whole text is compared, so rewording a message or moving the point where an offset is
      // taken has to be matched in the table.
      EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
    }
  }
}

// "T" and 238 more characters make 239, or 0xEF as a length byte, the last value below the prefix
// range that starts at 0xF0. It is tried with and without a prefix in front.
TEST(FormStream, LongestClassNameIsWrittenAndReadBack) {
  // The zero is spelled as std::uint8_t because both list elements must have the same type for the
  // loop to compile.
  for (const std::uint8_t flags : {std::uint8_t{0}, ffInherited}) {
    TComponentRecord r = NamedRecord("T" + std::string(238, 'x'), "P");
    r.Flags = flags;
    const Bytes stream = WriteFormStream(r);
    const TComponentRecord back = ParseFormStream(stream);
    EXPECT_EQ(back.ClassName, r.ClassName);
    EXPECT_EQ(back.Flags, flags);
    EXPECT_EQ(WriteFormStream(back), stream);
  }
}

TEST(FormStream, WriterRefusesRecordsTheStreamCannotHold) {
  // Starts from a record that is valid, so the one thing spoil changes is what the writer must
  // object to.
  const auto refused = [](const std::function<void(TComponentRecord&)>& spoil) {
    TComponentRecord r = NamedRecord("TProbe", "P");
    r.Properties.push_back({"V", TStreamValue::Integer(1), 0});
    spoil(r);
    EXPECT_THROW(WriteFormStream(r), EWriteError);
  };
  // A name is stored behind one length byte, which holds 255 at most.
  refused([](TComponentRecord& r) { r.Name = std::string(256, 'a'); });
  refused([](TComponentRecord& r) { r.ClassName = "T Probe"; });
  // A class name's length byte of 240 or more would read as a prefix byte,
  // with or without a prefix before it.
  refused([](TComponentRecord& r) { r.ClassName = "T" + std::string(239, 'x'); });
  // 255 characters would still fit the length byte, so here only the prefix range forbids the
  // name.
  refused([](TComponentRecord& r) {
    r.ClassName = "T" + std::string(254, 'x');
    r.Flags = ffInherited;
  });
  // Dots separate the parts of a property name, as in "Font.Color"; here the part after the dot is
  // empty.
  refused([](TComponentRecord& r) { r.Properties[0].Name = "V."; });
  refused([](TComponentRecord& r) {
    // The type is set by hand, as TStreamValue::Integer would have chosen 16 bits for 300. The
    // writer must refuse and not cut the value to one byte.
    r.Properties[0].Value.Type = vaInt8, r.Properties[0].Value.Int = 300;
  });
  // Nil has a type byte of its own, 0x0D, so it is not accepted as an identifier, just as the
  // reader refuses an identifier "True".
  refused([](TComponentRecord& r) { r.Properties[0].Value = TStreamValue::Ident("nil"); });
  refused([](TComponentRecord& r) {
    r.Properties[0].Value = Make(vaSingle, [](TStreamValue& v) { v.Real = NAN; });
  });
  refused([](TComponentRecord& r) { r.Flags = ffChildPos; });  // without a position
  refused([](TComponentRecord& r) {
    // Each pass adds a child to the newest record and steps into it, giving 65 records in a chain.
    // The pointer stays valid because a vector is not added to again once the loop has moved below
    // it.
    TComponentRecord* at = &r;
    for (int i = 0; i < kMaxFormNesting; ++i) {
      at->Children.push_back(NamedRecord("TProbe", ""));
      at = &at->Children.back();
    }
  });
}

}  // namespace
}  // namespace zb::test
