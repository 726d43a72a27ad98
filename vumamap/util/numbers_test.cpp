#include "vumamap/util/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vumamap/platform/text_codec.h"

namespace {

std::wstring D2(double v, int decimals, wchar_t thousands = L',', wchar_t decimal = L'.',
                int bGroup = 1) {
  return d2txt(v, decimals, thousands, decimal, bGroup).wstr();
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

TEST(AtodTest, Numbers) {
  EXPECT_EQ(1.5, atod(L"1.5", 0));
  EXPECT_EQ(-2.0, atod(L"-2", 0));
  EXPECT_EQ(2.0, atod(L"+2", 0));
  EXPECT_EQ(1000.0, atod(L"1e3", 0));
  EXPECT_EQ(0.00125, atod(L"1.25E-3", 0));
  EXPECT_EQ(-0.5, atod(L"  -.5", 0));
  EXPECT_EQ(3.0, atod(L"3.", 0));
  EXPECT_EQ(12.0, atod(L"12abc", 0));  // the number the text starts with
  EXPECT_EQ(1.5, atod(L"1.5 2.5", 0));
  EXPECT_EQ(1.5, atod(L"1.5,2.5", 0));
  EXPECT_EQ(-123.4567, atod(L"-123.4567", 0));
  EXPECT_EQ(4.5679f, static_cast<float>(atod(L"4.5679", 0)));
}

TEST(AtodTest, NotANumberGivesZero) {
  EXPECT_EQ(0.0, atod(L"abc", 0));
  EXPECT_EQ(0.0, atod(L"", 0));
  EXPECT_EQ(0.0, atod(nullptr, 0));
  EXPECT_EQ(0.0, atod(L"hole", 0));
  EXPECT_EQ(0.0, atod(L"- 2", 0));
  EXPECT_EQ(0.0, atod(L"+-2", 0));
  EXPECT_EQ(0.0, atod(L".", 0));
  EXPECT_EQ(0.0, atod(L"0x1A", 0));  // no hexadecimal: the 0 before the x
  EXPECT_EQ(0.0, atod(L"\u00BD", 0));
}

TEST(AtodTest, ExtremesAndLongTexts) {
  EXPECT_EQ(DBL_MAX, atod(L"1.7976931348623157e308", 0));
  EXPECT_EQ(-DBL_MAX, atod(L"-1.7976931348623157e308", 0));
  EXPECT_EQ(HUGE_VAL, atod(L"1e999", 0));
  EXPECT_EQ(-HUGE_VAL, atod(L"-1e999", 0));
  EXPECT_EQ(0.0, atod(L"1e-999", 0));
  EXPECT_EQ(4.9406564584124654e-324, atod(L"4.9406564584124654e-324", 0));
  // Longer than any local buffer: still exact.
  const std::wstring longNumber = L"0." + std::wstring(300, L'0') + L"15";
  EXPECT_EQ(1.5e-301, atod(longNumber.c_str(), 0));
  const std::wstring longInt = L"1" + std::wstring(200, L'0');
  EXPECT_EQ(1e200, atod(longInt.c_str(), 0));
  // from_chars' forms of infinity and not-a-number are taken as it gives them.
  EXPECT_TRUE(std::isinf(atod(L"inf", 0)));
  EXPECT_TRUE(std::isnan(atod(L"nan", 0)));
}

// The byte reading gives the very double of the wide one, also where a character that is not
// ASCII (its UTF-8 bytes) ends the number or stands where a blank would be skipped.
TEST(AtodTest, BytesReadAsTheWideText) {
  const std::vector<std::string> texts = {
      "1.5", "-2", "+2", "1e3", "1.25E-3", "  -.5", "\t\v7", "3.", "12abc", "1.5 2.5", "-123.4567",
      "abc", "", "- 2", "+-2", "++2", ".", "0x1A", "1e999", "-1e999", "1e-999", "inf", "-nan",
      "1.7976931348623157e308", "4.9406564584124654e-324", "0.1000000000000000055511151231257827",
      "2\xC3\xA9", "\xC2\xA0" "5", "7\xE2\x80\xAF" "8", "1_000", "5(x)", "1.5-3", "12\x80" "9",
      "0." + std::string(300, '0') + "15", "1" + std::string(400, '0')};
  for (const std::string& text : texts) {
    const std::wstring wide = vuma::text::DecodeUtf8(text);
    const double expected = atod(wide.c_str(), 0);
    const double got = atod(text.data(), text.data() + text.size());
    EXPECT_TRUE(std::memcmp(&expected, &got, sizeof got) == 0 || (std::isnan(expected) && std::isnan(got)))
        << text << ": " << got << " instead of " << expected;
  }
}

TEST(StrtokenTest, TokenisesInPlace) {
  wchar_t line[] = L"  1.5 2.5   9 ";
  wchar_t* ctx = nullptr;
  wchar_t* t1 = strtoken(line, L" ", &ctx);
  EXPECT_EQ(std::wstring(L"1.5"), t1);
  EXPECT_EQ(line + 2, t1);  // inside the buffer, no copy
  EXPECT_EQ(std::wstring(L"2.5"), strtoken(nullptr, L" ", &ctx));
  EXPECT_EQ(std::wstring(L"9"), strtoken(nullptr, L" ", &ctx));
  wchar_t* end = strtoken(nullptr, L" ", &ctx);
  ASSERT_NE(nullptr, end);
  EXPECT_EQ(L'\0', *end);
  end = strtoken(nullptr, L" ", &ctx);
  ASSERT_NE(nullptr, end);
  EXPECT_EQ(L'\0', *end);
}

TEST(StrtokenTest, EdgeCases) {
  wchar_t one[] = L"1.5,2.5";
  wchar_t* ctx = nullptr;
  EXPECT_EQ(std::wstring(L"1.5,2.5"), strtoken(one, L" ", &ctx));
  EXPECT_EQ(std::wstring(L""), strtoken(nullptr, L" ", &ctx));

  wchar_t empty[] = L"";
  ctx = nullptr;
  wchar_t* t = strtoken(empty, L" ", &ctx);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(L'\0', *t);

  wchar_t blanks[] = L"    ";
  t = strtoken(blanks, L" ", &ctx);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(L'\0', *t);

  // A null context and a null buffer: nothing to continue, still never null.
  ctx = nullptr;
  t = strtoken(nullptr, L" ", &ctx);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(L'\0', *t);
  t = strtoken(nullptr, L" ", nullptr);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(L'\0', *t);

  wchar_t several[] = L"a;b c";
  ctx = nullptr;
  EXPECT_EQ(std::wstring(L"a"), strtoken(several, L"; ", &ctx));
  EXPECT_EQ(std::wstring(L"b"), strtoken(nullptr, L"; ", &ctx));
  EXPECT_EQ(std::wstring(L"c"), strtoken(nullptr, L"; ", &ctx));
}

TEST(Txt2dTest, CommaThousandsDotDecimal) {
  EXPECT_EQ(1234.5, txt2d(L"1,234.50", L',', L'.'));
  EXPECT_EQ(7.0, txt2d(L"7", L',', L'.'));
  EXPECT_EQ(-1234.5, txt2d(L"-1,234.5", L',', L'.'));
  EXPECT_EQ(1234567.891, txt2d(L"1,234,567.891", L',', L'.'));
  EXPECT_EQ(0.25, txt2d(L"  .25  ", L',', L'.'));
  EXPECT_EQ(5.0, txt2d(L"+5", L',', L'.'));
  EXPECT_EQ(1500.0, txt2d(L"1.5e3", L',', L'.'));
}

TEST(Txt2dTest, DotThousandsCommaDecimal) {
  EXPECT_EQ(1234.5, txt2d(L"1.234,5", L'.', L','));
  EXPECT_EQ(1234.0, txt2d(L"1.234", L'.', L','));
  EXPECT_EQ(-1234567.25, txt2d(L"-1.234.567,25", L'.', L','));
  EXPECT_EQ(0.5, txt2d(L"0,5", L'.', L','));
}

TEST(Txt2dTest, OtherSeparators) {
  EXPECT_EQ(1234.5, txt2d(L"1 234,5", L' ', L','));
  EXPECT_EQ(-1234.5, txt2d(L"-1\u202F234,5", L'\u202F', L','));
  EXPECT_EQ(1234.5, txt2d(L"1'234.5", L'\'', L'.'));
  // No thousands separator: a comma is then no part of a number.
  EXPECT_EQ(1234.5, txt2d(L"1234.5", L'\0', L'.'));
  EXPECT_EQ(0.0, txt2d(L"1,234.5", L'\0', L'.'));
  // A NUL decimal separator is taken as '.'.
  EXPECT_EQ(2.5, txt2d(L"2.5", L',', L'\0'));
}

TEST(Txt2dTest, NotANumberGivesZero) {
  EXPECT_EQ(0.0, txt2d(L"", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(nullptr, L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"   ", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"abc", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"12abc", L',', L'.'));  // the whole text must be a number
  EXPECT_EQ(0.0, txt2d(L"1.5", L' ', L','));    // '.' is not this file's decimal separator
  EXPECT_EQ(0.0, txt2d(L"1-2", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"inf", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"nan", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"0x10", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"-", L',', L'.'));
  EXPECT_EQ(0.0, txt2d(L"1 2", L',', L'.'));
}

TEST(Txt2dTest, TellsANumberFromATextThatIsNone) {
  struct Case {
    const wchar_t* text;
    wchar_t thousands;
    wchar_t decimal;
    bool number;
    double value;
  };
  const Case cases[] = {
      {L"0", L',', L'.', true, 0.0},          {L" -0,000.0 ", L',', L'.', true, 0.0},
      {L"1,234.5", L',', L'.', true, 1234.5}, {L"1.234,5", L'.', L',', true, 1234.5},
      {L"four", L',', L'.', false, 0.0},      {L"12abc", L',', L'.', false, 0.0},
      {L"1.5", L' ', L',', false, 0.0},       {L"", L',', L'.', false, 0.0},
      {L",", L',', L'.', false, 0.0},         {L"-", L',', L'.', false, 0.0},
      {L"nan", L',', L'.', false, 0.0},       {L"1e999", L',', L'.', true, HUGE_VAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
    double value = -1.0;
    EXPECT_EQ(txt2d(c.text, c.thousands, c.decimal, value), c.number);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(txt2d(c.text, c.thousands, c.decimal), c.value);
  }
  double value = -1.0;
  EXPECT_FALSE(txt2d(nullptr, L',', L'.', value));
  EXPECT_EQ(value, 0.0);
}

TEST(Txt2dTest, RoundTripsWithD2txt) {
  for (double v : {0.0, 1.0, -1.0, 1234567.891, -0.125, 999999.99, -1e15, 3.14159}) {
    for (int decs : {0, 2, 5}) {
      const std::wstring a = D2(v, decs, L',', L'.');
      const std::wstring b = D2(v, decs, L'.', L',');
      EXPECT_EQ(txt2d(a.c_str(), L',', L'.'), txt2d(b.c_str(), L'.', L',')) << v;
      const std::wstring plain = D2(v, decs, L'\0', L'.');
      EXPECT_EQ(atod(plain.c_str(), 0), txt2d(a.c_str(), L',', L'.')) << v;
    }
  }
}

TEST(D2txtTest, Examples) {
  EXPECT_EQ(L"1,234,567.89", D2(1234567.891, 2, L',', L'.'));
  EXPECT_EQ(L"-1.234,5", D2(-1234.5, 1, L'.', L','));
  EXPECT_EQ(L"0.00", D2(-0.004, 2));
  EXPECT_EQ(L"0", D2(-0.0, 0));
  EXPECT_EQ(L"0.000", D2(-0.0, 3));
  EXPECT_EQ(L"-0.01", D2(-0.006, 2));
  EXPECT_EQ(L"1,000", D2(999.5, 0));
  EXPECT_EQ(L"100", D2(99.5, 0));
  EXPECT_EQ(L"5", D2(5, 0, L'\0', L'.'));
  EXPECT_EQ(L"1234567", D2(1234567, 0, L'\0', L'.'));
  EXPECT_EQ(L"1234567", D2(1234567, 0, L',', L'.', 0));  // grouping off
  EXPECT_EQ(L"1 234 567,50", D2(1234567.5, 2, L' ', L','));
  EXPECT_EQ(L"123", D2(123, 0));
  EXPECT_EQ(L"-123,456", D2(-123456, 0));
  EXPECT_EQ(L"-12,345.7", D2(-12345.67, 1));
  EXPECT_EQ(L"0.5", D2(0.5, 1));
  EXPECT_EQ(L"7.00", D2(7, 2));
  EXPECT_EQ(L"1.5", D2(1.5, 1, L',', L'\0'));  // NUL decimal separator: '.'
}

TEST(D2txtTest, RoundsToNearestAsPrintf) {
  EXPECT_EQ(L"0", D2(0.5, 0));
  EXPECT_EQ(L"2", D2(1.5, 0));
  EXPECT_EQ(L"2", D2(2.5, 0));
  EXPECT_EQ(L"4", D2(3.5, 0));
  EXPECT_EQ(L"-2", D2(-2.5, 0));
  EXPECT_EQ(L"1.00", D2(1.005, 2));  // 1.005 is 1.00499999999999989...
  EXPECT_EQ(L"0.13", D2(0.125000001, 2));
  EXPECT_EQ(L"0.12", D2(0.125, 2));
  // Against printf in the C locale, for many values and decimals.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-8, 15);
  std::uniform_int_distribution<int> decs(0, 12);
  char buf[512];
  for (int i = 0; i < 5000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    const int d = decs(rng);
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string expected = buf;
    // printf keeps the minus sign of a value that rounds to zero; d2txt does not.
    if (expected[0] == '-' && expected.find_first_of("123456789") == std::string::npos)
      expected.erase(0, 1);
    ASSERT_EQ(Widen(expected), D2(v, d, L'\0', L'.')) << v << " " << d;
  }
}

TEST(D2txtTest, Extremes) {
  const std::wstring max = D2(DBL_MAX, 0, L'\0', L'.');
  EXPECT_EQ(309u, max.size());
  EXPECT_EQ(L"17976931348623157", max.substr(0, 17));
  const std::wstring min = D2(-DBL_MAX, 2, L',', L'.');
  EXPECT_EQ(L'-', min[0]);
  EXPECT_EQ(1u + 309u + 102u + 3u, min.size());  // sign, digits, 102 groups, ".00"
  EXPECT_EQ(L"-179,769,313,486,231,570", min.substr(0, 24));
  EXPECT_EQ(L".00", min.substr(min.size() - 3));
  // Decimals are held to 0 to 340.
  EXPECT_EQ(L"2", D2(1.5, -3));
  const std::wstring tiny = D2(4.9406564584124654e-324, 400, L'\0', L'.');
  EXPECT_EQ(342u, tiny.size());
  EXPECT_EQ(L"0.", tiny.substr(0, 2));
  const std::wstring maxDecs = D2(-DBL_MAX, 340, L',', L'.');
  EXPECT_EQ(1u + 309u + 102u + 1u + 340u, maxDecs.size());
  EXPECT_EQ(L"nan", D2(std::nan(""), 2));
  EXPECT_EQ(L"inf", D2(HUGE_VAL, 2));
  EXPECT_EQ(L"-inf", D2(-HUGE_VAL, 2));
}

TEST(TamloVersionTest, Literals) {
  EXPECT_EQ(7.0, GetTamloVersionNumeric(L"Tamlo 7.0"));
  EXPECT_EQ(3.5, GetTamloVersionNumeric(L"tamlo 3.5"));
  EXPECT_EQ(10.0, GetTamloVersionNumeric(L"TAMLO 10"));
  EXPECT_EQ(2.9, GetTamloVersionNumeric(L"  Tamlo   2.9  "));
  EXPECT_EQ(3.0, GetTamloVersionNumeric(L"Tamlo\t3.0"));
  EXPECT_EQ(0.0, GetTamloVersionNumeric(L"Tamlo 0"));
}

TEST(TamloVersionTest, OtherTexts) {
  for (const wchar_t* text :
       {L"QORB 4.1", L"Tamlo", L"Tamlo ", L"Tamlo x", L"Tamlo 7.0 beta", L"", L"Tamlo7.0",
        L"Tamlo -7", L"Tamlo 7.", L"Tamlo .5", L"Tamlo 7.0.1", L"Tamlos 7.0", L"XTamlo 7.0",
        L"Tamlo 1e3", L"Tamlo +7"}) {
    EXPECT_EQ(-1.0, GetTamloVersionNumeric(text)) << CString(text).ToUtf8();
  }
  EXPECT_EQ(-1.0, GetTamloVersionNumeric(nullptr));
}

}  // namespace
