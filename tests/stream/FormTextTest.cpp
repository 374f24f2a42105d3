// The text form of the stream: what each value looks like as text, binary ->
// text -> binary giving the same bytes, reading hand-written text, errors with
// line and column, and binary values taken from a named source.
#include "platform/components/FormText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "StreamTestClasses.h"

namespace zb::test {
namespace {

// Gives the 10 stored bytes of an 80-bit float. The Extended rows of kTextCases call it while that
// table is initialised, before any test body runs.
Bytes Ext(long double v) {
  std::array<std::uint8_t, 10> e{};
  EXPECT_TRUE(LongDoubleToExtended(v, e));
  return Bytes(e.begin(), e.end());
}

// Wraps one value in the smallest whole stream: signature, class TProbe, name P, a property V,
// then two zero bytes that end the properties and the children. `value` must begin with its type
// byte, as nothing here adds one.
Bytes WithValue(const Bytes& value) {
  return OneRecord("TProbe", "P", Cat({S("V"), value}));
}

// Binary mode keeps the line ends as they are on disk, so the text can be compared byte for byte.
// A file that cannot be opened gives an empty string rather than an error, so callers must check
// for that.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZB_STREAM_FIXTURES "/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One row of the table below. Name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct TextCase {
  const char* Name;
  Bytes Stored;      // the value: type byte and data
  std::string Text;  // how it reads after "V = "; empty: only the round trip is checked
};

// Bare text reads back as the smallest type that holds it, so a value stored wider than it needs
// has its type spelled out. 193 does not fit a signed byte and stays bare as an Int16, while 5
// stored in two bytes must read Int16(5). In the same way an all-ASCII wide string needs
// WString(...) and a three-byte long string needs LString(...). Currency is stored in
// ten-thousandths, so 12345 reads 1.2345c. String literals are cut after 64 characters: 70 letters
// become 64 + 6.
const TextCase kTextCases[] = {
    {"Int8", {0x02, 0xFB}, "-5"},
    {"Int16", Cat({{0x03}, U16(193)}), "193"},
    {"Int16Narrow", Cat({{0x03}, U16(5)}), "Int16(5)"},
    {"Int32", Cat({{0x04}, U32(70000)}), "70000"},
    {"Int32Narrow", Cat({{0x04}, U32(300)}), "Int32(300)"},
    {"Int64", Cat({{0x13}, U64(1ull << 40)}), "1099511627776"},
    {"Int64Narrow", Cat({{0x13}, U64(~0ull)}), "Int64(-1)"},
    {"Extended", Cat({{0x05}, Ext(1.5L)}), "1.5"},
    {"ExtendedWhole", Cat({{0x05}, Ext(1.0L)}), "1.0"},
    {"ExtendedTenth", Cat({{0x05}, Ext(0.1L)}), "0.1"},
    {"ExtendedNegativeZero", Cat({{0x05}, Ext(-0.0L)}), "-0.0"},
    {"ExtendedHuge", Cat({{0x05}, Ext(1e4000L)}), "1e+4000"},
    {"Single", Cat({{0x0F}, U32(0x3DCCCCCD)}), "0.1s"},
    {"Currency", Cat({{0x10}, U64(12345)}), "1.2345c"},
    {"CurrencyNegative", Cat({{0x10}, U64(static_cast<std::uint64_t>(-10000))}), "-1.0c"},
    {"CurrencyLowest", Cat({{0x10}, U64(1ull << 63)}), "-922337203685477.5808c"},
    {"Date", Cat({{0x11}, U64(0x4004000000000000ull)}), "2.5d"},
    {"String", Cat({{0x06}, S("it's")}), "'it''s'"},
    {"StringControls", Cat({{0x06}, S("a\r\nb\x7F")}), "'a'#13#10'b'#127"},
    {"StringUtf8Bytes", Cat({{0x06}, S("\xE3\x82\xBE!")}), "'\xE3\x82\xBE!'"},
    {"StringEmpty", {0x06, 0x00}, "''"},
    {"StringWrapped", Cat({{0x06}, S(std::string(70, 'a'))}),
     "'" + std::string(64, 'a') + "' +\n    '" + std::string(6, 'a') + "'"},
    {"LStringShort", Cat({{0x0C}, U32(3), Raw("abc")}), "LString('abc')"},
    {"LString", Cat({{0x0C}, U32(300), Raw(std::string(300, 'q'))}), ""},
    {"WString", Cat({{0x12}, U32(2), U16('a'), U16(0x30BE)}), "'a'#12478"},
    {"WStringAscii", Cat({{0x12}, U32(2), U16('a'), U16(10)}), "WString('a'#10)"},
    {"WStringEmpty", Cat({{0x12}, U32(0)}), "WString('')"},
    {"WStringSurrogatePair", Cat({{0x12}, U32(2), U16(0xD83D), U16(0xDE00)}), "#55357#56832"},
    {"WStringLoneSurrogate", Cat({{0x12}, U32(1), U16(0xDC00)}), "#56320"},
    {"Ident", Cat({{0x07}, S("clGreen")}), "clGreen"},
    {"IdentDotted", Cat({{0x07}, S("Form2.Button1")}), "Form2.Button1"},
    {"True", {0x09}, "True"},
    {"False", {0x08}, "False"},
    {"Nil", {0x0D}, "nil"},
    {"Binary", Cat({{0x0A}, U32(3), {0x01, 0x02, 0xAB}}), "{\n    0102AB}"},
    {"BinaryEmpty", Cat({{0x0A}, U32(0)}), "{}"},
    {"BinaryLong", Cat({{0x0A}, U32(100), Bytes(100, 0x5A)}), ""},
    {"Set", Cat({{0x0B}, S("psA"), S("psC"), {0x00}}), "[psA, psC]"},
    {"SetEmpty", {0x0B, 0x00}, "[]"},
    {"List", {0x01, 0x02, 0x05, 0x06, 0x01, 'a', 0x00}, "(\n    5\n    'a')"},
    {"ListEmpty", {0x01, 0x00}, "()"},
    {"ListNested", {0x01, 0x01, 0x09, 0x00, 0x0D, 0x00}, "(\n    (\n      True)\n    nil)"},
    {"Collection",
     Cat({{0x0E, 0x01}, S("X"), {0x02, 0x01, 0x00}, {0x03}, U16(7), {0x01, 0x00, 0x00}}),
     "<\n    item\n      X = 1\n    end\n    item [Int16(7)]\n    end>"},
    {"CollectionEmpty", {0x0E, 0x00}, "<>"},
};

class TextForm : public testing::TestWithParam<TextCase> {};

// Runs once for each row of kTextCases, with the value as the only property of a record, so the
// expected text has a fixed frame around it.
TEST_P(TextForm, ValueAsTextAndBack) {
  const Bytes stream = WithValue(GetParam().Stored);
  const std::string text = FormBinaryToText(stream);
  // Rows for long values leave Text empty, because their exact line breaks are not pinned down
  // here; the round trip below still covers them.
  if (!GetParam().Text.empty()) {
    EXPECT_EQ(text, "object P: TProbe\n  V = " + GetParam().Text + "\nend\n");
  }
  // Compares whole streams, type byte included. A text that kept the number but lost its width,
  // such as 300 for a stored Int32, would come back as an Int16 and fail here.
  EXPECT_EQ(FormTextToBinary(text), stream) << text;
}

// Names each instance after its row instead of its index, so a failure points at the value type
// and inserting a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(AllValues, TextForm, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FormText, StoredWindowAsText) {
  const std::string text = ReadFixture("Form1.txt");
  // Stops here when the fixture is missing or empty; the comparisons below would otherwise fail
  // with a misleading difference against an empty text.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(FormBinaryToText(kForm1), text);
  EXPECT_EQ(FormTextToBinary(text), kForm1);
}

// The optional prefix byte is 0xF0 plus flags: 1 for inherited, 2 for a position value that
// follows, 4 for inline. So 0xF5 is inherited inline, and 0xF3 followed by 03 03 00 is inherited
// with position Int16(3). A child may itself be named "inline": the colon after the word makes it
// a name, not a keyword. With no name, the header drops the colon too.
TEST(FormText, RecordHeaders) {
  const struct {
    Bytes Prefix;
    std::string Name;
    std::string Header;
  } cases[] = {
      {{}, "", "object TProbe"},
      {{0xF1}, "Kid", "inherited Kid: TProbe"},
      {{0xF2, 0x02, 0x03}, "Kid", "object Kid: TProbe [3]"},
      {{0xF4}, "Kid", "inline Kid: TProbe"},
      {{0xF5}, "Kid", "inherited inline Kid: TProbe"},
      {{0xF1}, "inline", "inherited inline: TProbe"},
      {{0xF3, 0x03, 0x03, 0x00}, "Kid", "inherited Kid: TProbe [Int16(3)]"},
  };
  for (const auto& c : cases) {
    // OneRecord cannot hold children, so the stream is laid out by hand. The first lone zero ends
    // Root's properties, the pair ends the child's properties and children, and the last zero ends
    // Root's children. An empty name is still written, as a zero length byte.
    const Bytes stream = Cat({Raw("TPF0"),
                              S("TProbe"),
                              S("Root"),
                              {0x00},
                              c.Prefix,
                              S("TProbe"),
                              S(c.Name),
                              {0x00, 0x00},
                              {0x00}});
    const std::string text = FormBinaryToText(stream);
    // The child has no properties, so its own end follows the header directly, indented one level
    // like the header.
    EXPECT_EQ(text, "object Root: TProbe\n  " + c.Header + "\n  end\nend\n");
    EXPECT_EQ(FormTextToBinary(text), stream) << c.Header;
  }
}

TEST(FormText, Utf8StringComesBackWide) {
  // The one value type the text form does not keep: its text is kept, as a
  // wide string (or a short one when it is all ASCII).
  const Bytes stream = WithValue(Cat({{0x14}, U32(4), {'a', 0xE3, 0x81, 0x82}}));
  // The stored length 4 counts UTF-8 bytes: one for 'a' and three, E3 81 82, for U+3042, which is
  // 12354 in decimal.
  const std::string text = FormBinaryToText(stream);
  EXPECT_EQ(text, "object P: TProbe\n  V = 'a'#12354\nend\n");
  // The way back is checked against a wide string of two UTF-16 units, not against the original
  // stream.
  EXPECT_EQ(FormTextToBinary(text), WithValue(Cat({{0x12}, U32(2), U16('a'), U16(0x3042)})));
}

// Covers freedoms the writer does not use: keywords in any case, odd spacing, mixed line ends,
// strings and hex data split over lines, an exponent, and no line end after the last word. Names
// keep the case they were written in, hence "p".
TEST(FormText, ReadsHandWrittenText) {
  const std::string text =
      "OBJECT p :TProbe\r\n"
      "  v1 = 'a' + #13#10 +\n"
      "       'b'\n"
      "  v2 = 'x'#12354\n"
      "  v3 = '" +
      std::string(256, 'z') +
      "'\n"
      "  v4 = 193\n"
      "  v5 = '\xE3\x82\xBE'\n"
      "  v6 = true\n"
      "  v7 = [ psA ,psB ]\n"
      "  v8 = { 01 02\n"
      "         0a }\n"
      "  v9 = -2.5E1\n"
      "  object TProbe End\n"
      "end";
  const TComponentRecord r = FormTextToRecord(text);
  EXPECT_EQ(r.Name, "p");
  EXPECT_EQ(r.ClassName, "TProbe");
  // Must stop the test on failure, because the loop below indexes nine properties without
  // checking.
  ASSERT_EQ(r.Properties.size(), 9u);
  // One character beyond ASCII makes the whole string wide, including the plain 'x' before it.
  TStreamValue wide;
  wide.Type = vaWString;
  wide.Wide = u"x\u3042";
  // 256 characters are one more than the length byte of a short string can count, so the reader
  // has to choose the long form.
  TStreamValue lstring;
  lstring.Type = vaLString;
  lstring.Bytes = std::string(256, 'z');
  // In the order v1 to v9; the loop pairs each entry with the property at the same index.
  const TStreamValue expected[] = {
      TStreamValue::String("a\r\nb"),
      wide,
      lstring,
      TStreamValue::Integer(193),  // vaInt16: the smallest width that holds it
      [] {
        TStreamValue v;  // raw bytes stay a short string
        v.Type = vaString;
        v.Bytes = "\xE3\x82\xBE";
        return v;
      }(),
      TStreamValue::Boolean(true),
      TStreamValue::SetOf({"psA", "psB"}),
      TStreamValue::Binary("\x01\x02\x0A"),
      [] {
        // -2.5E1 is -25. The decimal point and exponent make it a float even though the value is
        // whole.
        TStreamValue v;
        v.Type = vaExtended;
        LongDoubleToExtended(-25.0L, v.Extended);
        return v;
      }(),
  };
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(r.Properties[i].Value, expected[i]) << i;
  // Names the width outright: the expected entry comes from TStreamValue::Integer, so a change in
  // how that picks a width could otherwise go unnoticed.
  EXPECT_EQ(r.Properties[3].Value.Type, vaInt16);
  ASSERT_EQ(r.Children.size(), 1u);
  // A single word after "object" with no colon is the class, which leaves the name empty.
  EXPECT_EQ(r.Children[0].Name, "");
}

// Hex is only another way to write an integer: it is accepted for plain values, inside a type
// wrapper and as a child's position, and follows the same width rules.
TEST(FormText, HexadecimalIntegersReadAsTheirValues) {
  const TComponentRecord r = FormTextToRecord(
      "object P: TProbe\n"
      "  Color = $00FF00\n"
      "  Tag = $7f\n"
      "  Big = $7FFFFFFFFFFFFFFF\n"
      "  Wide = Int32($0a)\n"
      "  object Q: TProbe [$3]\n"
      "  end\n"
      "end\n");
  ASSERT_EQ(r.Properties.size(), 4u);
  EXPECT_EQ(r.Properties[0].Value, TStreamValue::Integer(0x00FF00));
  EXPECT_EQ(r.Properties[1].Value, TStreamValue::Integer(127));
  EXPECT_EQ(r.Properties[1].Value.Type, vaInt8);  // the smallest width, as for decimals
  // The largest value accepted; one more, $8000000000000000, is refused in
  // ErrorsNameLineAndColumn.
  EXPECT_EQ(r.Properties[2].Value, TStreamValue::Integer(INT64_MAX));
  // 10 would fit a single byte, so this shows that the wrapper, not the value, decides the width.
  EXPECT_EQ(r.Properties[3].Value.Type, vaInt32);
  EXPECT_EQ(r.Properties[3].Value.Int, 10);
  ASSERT_EQ(r.Children.size(), 1u);
  EXPECT_EQ(r.Children[0].ChildPos, TStreamValue::Integer(3));
  // Written back as text, integers are decimal.
  const std::string text = FormRecordToText(r);
  EXPECT_NE(text.find("Color = 65280\n"), std::string::npos) << text;
  // Searches the whole text, so it also covers the wrapped integer and the child's position.
  EXPECT_EQ(text.find('$'), std::string::npos) << text;
}

TEST(FormText, ErrorsNameLineAndColumn) {
  const auto in_record = [](const std::string& line) {
    return "object P: TProbe\n" + line + "\nend\n";
  };
  const struct {
    std::string Text;
    std::string Message;
  } cases[] = {
      {"thing P: TProbe\nend",
       "Line 1, column 1: Expected object, inherited or inline but found thing"},
      {"object P: TProbe\n  V = 5\n", "Line 3, column 1: Missing end of P"},
      {"object P: TProbe\nend\nend\n",
       "Line 3, column 1: Unexpected text after the end of the form"},
      {in_record("  V 5"), "Line 2, column 5: Expected '=' after V but found '5'"},
      {in_record("  V = 'abc"), "Line 2, column 7: Unterminated string"},
      {in_record("  V = 'a' +\n"), "Line 4, column 1: Expected a string after '+' but found 'e'"},
      {in_record("  V = #70000"), "Line 2, column 7: Character code above 65535"},
      {in_record("  V = {0G}"),
       "Line 2, column 9: Expected the second hex digit of a byte but found 'G'"},
      {in_record("  V = {012}"),
       "Line 2, column 11: Expected the second hex digit of a byte but found '}'"},
      {in_record("  V = Int8(5)"), "Line 2, column 7: Unknown value type Int8"},
      {in_record("  V = Int16(40000)"), "Line 2, column 13: Integer 40000 does not fit a vaInt16"},
      {in_record("  V = 9223372036854775808"), "Line 2, column 7: Integer out of range"},
      {in_record("  V = 12abc"), "Line 2, column 7: Invalid number"},
      {in_record("  V = 1.23456c"), "Line 2, column 7: A currency value has at most four decimals"},
      {in_record("  V = 1e5000"), "Line 2, column 7: Out of the range of an 80-bit float"},
      {in_record("  V = 1e39s"), "Line 2, column 7: Out of the range of a 4-byte float"},
      {in_record("  V = [a b]"), "Line 2, column 10: Expected ',' or ']' but found 'b'"},
      {in_record("  V = " + std::string(256, 'x')),
       "Line 2, column 7: Identifier longer than 255 characters"},
      {in_record("  V = <\n    thing\n  >"), "Line 3, column 5: Expected item or '>'"},
      {in_record("  V = @"), "Line 2, column 7: Expected a value but found '@'"},
      {in_record("  V = $"), "Line 2, column 8: Expected a hex digit after '$' but the line ends"},
      {in_record("  V = $G1"), "Line 2, column 8: Expected a hex digit after '$' but found 'G'"},
      {in_record("  V = $8000000000000000"), "Line 2, column 7: Integer out of range"},
      {in_record("  V = $12x"), "Line 2, column 7: Invalid number"},
      {in_record("  V = -$10"), "Line 2, column 8: Expected a digit but found '$'"},
      {"object P: T" + std::string(239, 'x') + "\nend\n",
       "Line 1, column 11: Class name longer than 239 characters"},
      {"inherited T" + std::string(239, 'x') + "\nend\n",
       "Line 1, column 11: Class name longer than 239 characters"},
      {in_record("  V = " + std::string(64, '(')),
       "Line 2, column 70: Nesting deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    try {
      FormTextToRecord(c.Text);
      // Reached only when the parser accepts the text. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << c.Text << ": accepted";
    } catch (const EParserError& e) {
      // Only EParserError is caught; an exception of another type would leave the loop and fail
      // the whole test.
      EXPECT_EQ(std::string(e.what()), c.Message) << c.Text;
      // The reason alone, for tools that print the place their own way.
      EXPECT_EQ("Line " + std::to_string(e.Line()) + ", column " + std::to_string(e.Column()) +
                    ": " + e.Reason(),
                c.Message)
          << c.Text;
    }
  }
}

TEST(FormText, BinaryValueFromANamedSource) {
  // A word and quoted arguments inside the braces ask for data from outside, while BEEF consists
  // of hex digits alone and is read as two bytes.
  const std::string text =
      "object P: TProbe\n"
      "  Blob = {file 'assets/ball.bmp' 'x'}\n"
      "  Hex = { BEEF }\n"
      "end\n";
  TBinarySourceRequest seen;
  TFormTextOptions options;
  // Keeps the last request received. Hex comes after Blob, so had the source been asked for it
  // too, the checks on `seen` below would find "Hex" as the property name.
  options.BinarySource = [&](const TBinarySourceRequest& r) {
    seen = r;
    return std::vector<std::uint8_t>{1, 2, 3};
  };
  const TComponentRecord r = FormTextToRecord(text, options);
  EXPECT_EQ(r.Properties[0].Value, TStreamValue::Binary("\x01\x02\x03"));
  EXPECT_EQ(r.Properties[1].Value, TStreamValue::Binary("\xBE\xEF"));
  EXPECT_EQ(seen.Keyword, "file");
  EXPECT_EQ(seen.Arguments, (std::vector<std::string>{"assets/ball.bmp", "x"}));
  EXPECT_EQ(seen.ComponentClass, "TProbe");
  EXPECT_EQ(seen.ComponentName, "P");
  EXPECT_EQ(seen.PropertyName, "Blob");
  EXPECT_EQ(seen.Line, 2);
  // The place reported is that of the opening brace, the same one the two errors below give.
  EXPECT_EQ(seen.Column, 10);

  // The same text without options has no source to ask, so the parser must refuse the value and
  // name the keyword.
  try {
    FormTextToRecord(text);
    ADD_FAILURE() << "accepted without a source";
  } catch (const EParserError& e) {
    EXPECT_STREQ(e.what(), "Line 2, column 10: Binary data from 'file' is not available here");
  }
  // An ordinary exception from the source has to come out as an EParserError, with its message
  // kept as the reason and the place of the value put in front.
  options.BinarySource = [](const TBinarySourceRequest&) -> std::vector<std::uint8_t> {
    throw std::runtime_error("assets/ball.bmp: no such file");
  };
  try {
    FormTextToRecord(text, options);
    ADD_FAILURE() << "accepted a failing source";
  } catch (const EParserError& e) {
    EXPECT_STREQ(e.what(), "Line 2, column 10: assets/ball.bmp: no such file");
  }
}

}  // namespace
}  // namespace zb::test
