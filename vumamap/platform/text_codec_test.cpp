#include "vumamap/platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vuma::text;

TEST(TextCodecTest, Utf8Validity) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"empty", "", true},
      {"ASCII", "Map 7", true},
      {"embedded NUL", std::string("a\0b", 3), true},
      {"two bytes", "Z\xC3\xBCrich", true},
      {"three bytes", "\xE2\x82\xAC", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"last before surrogates U+D7FF", "\xED\x9F\xBF", true},
      {"first after surrogates U+E000", "\xEE\x80\x80", true},
      {"largest scalar U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"overlong two bytes C0", "\xC0\xAF", false},
      {"overlong two bytes C1", "\xC1\xBF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong three bytes U+7FF", "\xE0\x9F\xBF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"overlong four bytes U+FFFF", "\xF0\x8F\xBF\xBF", false},
      {"high surrogate U+D800", "\xED\xA0\x80", false},
      {"low surrogate U+DFFF", "\xED\xBF\xBF", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"byte FF", "a\xFF", false},
      {"lone continuation", "a\x80z", false},
      {"truncated two bytes", "Z\xC3", false},
      {"truncated three bytes", "\xE2\x82", false},
      {"truncated four bytes", "\xF0\x9F\x98", false},
      {"continuation replaced by ASCII", "\xE2\x82x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes.data(), c.bytes.size()), c.valid);
  }
}

TEST(TextCodecTest, DecodesUtf8OrFallsBackToCp1252) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring text;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Area 12", L"Area 12"},
      {"UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC", L"Z\u00FCrich \u20AC"},
      {"UTF-8 above U+FFFF", "\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
      {"Windows-1252 e acute", "caf\xE9", L"caf\u00E9"},
      {"Windows-1252 euro", "\x80 10", L"\u20AC 10"},
      // One bad sequence makes the whole text Windows-1252, also its valid UTF-8 pairs.
      {"mixed", "\xC3\xBC\xE9", L"\u00C3\u00BC\u00E9"},
      {"truncated UTF-8", "ab\xC3", L"ab\u00C3"},
      {"unassigned 0x81 stays", "\x81", L"\u0081"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring out = L"earlier text";
    DecodeUtf8OrCp1252(c.bytes.data(), c.bytes.size(), out);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.text);
  }
}

TEST(TextCodecTest, Cp1252Bytes) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  };
  const std::vector<Case> cases = {{0x41, U'A'},    {0x7F, 0x7F},   {0x80, 0x20AC},
                                   {0x81, 0x81},    {0x8A, 0x160},  {0x8C, 0x152},
                                   {0x99, 0x2122},  {0x9F, 0x178},  {0xA0, 0xA0},
                                   {0xE9, 0xE9},    {0xFF, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(static_cast<char32_t>(Cp1252ToWide(c.byte)), c.cp);
  }
}

TEST(TextCodecTest, EncodesUtf8) {
  struct Case {
    const char* name;
    std::wstring text;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"ASCII", L"abc", "abc"},
      {"two and three bytes", L"\u00FC\u20AC", "\xC3\xBC\xE2\x82\xAC"},
      {"U+07FF and U+0800", L"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {"four bytes", std::wstring(1, static_cast<wchar_t>(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
      {"lone surrogate", std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
      {"above U+10FFFF", std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeUtf8(c.text), c.bytes);
    EXPECT_EQ(EncodeUtf8(c.text.data(), c.text.size()), c.bytes);
  }
  const std::wstring text = L"Z\u00FCrich \u0416 " + std::wstring(1, static_cast<wchar_t>(0x1F600));
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
}

TEST(TextCodecTest, Utf16SurrogatePairs) {
  const auto wide = [](std::initializer_list<char32_t> cps) {
    std::wstring s;
    for (char32_t cp : cps) s += static_cast<wchar_t>(cp);
    return s;
  };
  struct Case {
    const char* name;
    std::wstring text;
    std::u16string units;
  };
  const std::vector<Case> cases = {
      {"BMP", wide({'A', 0xE9, 0xFFFF}), u"A\u00E9\uFFFF"},
      {"U+10000", wide({0x10000}), {0xD800, 0xDC00}},
      {"U+1F600", wide({'x', 0x1F600, 'y'}), {'x', 0xD83D, 0xDE00, 'y'}},
      {"U+10FFFF", wide({0x10FFFF}), {0xDBFF, 0xDFFF}},
      {"lone high surrogate", wide({0xD83D, 'a'}), {0xD83D, 'a'}},
      {"lone low surrogate", wide({0xDE00}), {0xDE00}},
      {"low before high", wide({0xDE00, 0xD83D}), {0xDE00, 0xD83D}},
      {"high at the end", wide({'a', 0xDBFF}), {'a', 0xDBFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf16(c.text), c.units);
    EXPECT_EQ(FromUtf16(c.units.data(), c.units.size()), c.text);
  }
  EXPECT_EQ(ToUtf16(wide({0x110000})), std::u16string(1, u'\uFFFD'));
}

TEST(TextCodecTest, CaseMap) {
  struct Case {
    char32_t lower;
    char32_t upper;
  };
  const std::vector<Case> pairs = {
      {'a', 'A'},       {'z', 'Z'},       {0xE0, 0xC0},     {0xE9, 0xC9},   {0xFE, 0xDE},
      {0xFF, 0x178},    {0x101, 0x100},   {0x13A, 0x139},   {0x148, 0x147}, {0x14B, 0x14A},
      {0x17A, 0x179},   {0x17E, 0x17D},   {0x3B1, 0x391},   {0x3C9, 0x3A9}, {0x430, 0x410},
      {0x44F, 0x42F},   {0x451, 0x401},   {0x45F, 0x40F},
  };
  for (const Case& c : pairs) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.lower));
    EXPECT_EQ(static_cast<char32_t>(ToUpper(static_cast<wchar_t>(c.lower))), c.upper);
    EXPECT_EQ(static_cast<char32_t>(ToLower(static_cast<wchar_t>(c.upper))), c.lower);
    EXPECT_EQ(static_cast<char32_t>(ToUpper(static_cast<wchar_t>(c.upper))), c.upper);
    EXPECT_EQ(static_cast<char32_t>(ToLower(static_cast<wchar_t>(c.lower))), c.lower);
  }
  // One-way and unchanged characters.
  EXPECT_EQ(ToUpper(L'\u00B5'), L'\u039C');  // micro sign
  EXPECT_EQ(ToUpper(L'\u03C2'), L'\u03A3');  // final sigma
  for (wchar_t ch : {L'1', L'-', L'\u00DF', L'\u00F7', L'\u0131', L'\u4E2D'})
    EXPECT_EQ(ToUpper(ch), ch) << std::hex << static_cast<unsigned>(ch);
  for (wchar_t ch : {L'1', L'-', L'\u00D7', L'\u0130', L'\u4E2D'})
    EXPECT_EQ(ToLower(ch), ch) << std::hex << static_cast<unsigned>(ch);

  // Every letter that changes maps back, but for the two one-way ones above.
  for (char32_t c = 0; c < 0x500; ++c) {
    const auto ch = static_cast<wchar_t>(c);
    if (c == 0xB5 || c == 0x3C2) continue;
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c));
    if (ToUpper(ch) != ch) {
      EXPECT_EQ(ToLower(ToUpper(ch)), ch);
    }
    if (ToLower(ch) != ch) {
      EXPECT_EQ(ToUpper(ToLower(ch)), ch);
    }
  }
}

TEST(TextCodecTest, Spaces) {
  for (wchar_t ch : {L' ', L'\t', L'\n', L'\v', L'\f', L'\r'}) EXPECT_TRUE(IsSpace(ch));
  for (wchar_t ch : {L'a', L'\0', L'\x08', L'\x0E', L'\u00A0'}) EXPECT_FALSE(IsSpace(ch));
}

}  // namespace
