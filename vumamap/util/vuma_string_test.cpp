#include "vumamap/util/vuma_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every field of `text`, up to the empty one that ends the list.
std::vector<std::wstring> Fields(CVUMAString text, const wchar_t* delimiters, int nFlags = 0) {
  std::vector<std::wstring> out;
  for (int guard = 0; guard < 100; ++guard) {
    CVUMAString field = text.GetToken(delimiters, nullptr, nFlags);
    if (field.IsEmpty()) break;
    out.push_back(field.wstr());
  }
  return out;
}

TEST(VumaStringTest, CompareNoCase) {
  CVUMAString s(L"AreaStructure");
  EXPECT_EQ(0, s.CompareNoCase(L"areastructure"));
  EXPECT_EQ(0, s.CompareNoCase(L"AREASTRUCTURE"));
  EXPECT_LT(s.CompareNoCase(L"AreaStructureX"), 0);
  EXPECT_GT(s.CompareNoCase(L"Area"), 0);
  EXPECT_LT(CVUMAString(L"abc").CompareNoCase(L"ABD"), 0);
  EXPECT_GT(CVUMAString(L"abd").CompareNoCase(L"ABC"), 0);
  EXPECT_EQ(0, CVUMAString(L"").CompareNoCase(L""));
  EXPECT_EQ(0, CVUMAString(L"").CompareNoCase(nullptr));
  EXPECT_LT(CVUMAString(L"").CompareNoCase(L"a"), 0);
  // Beyond ASCII: Latin-1 and Cyrillic letters.
  EXPECT_EQ(0, CVUMAString(L"\u00C4RGER").CompareNoCase(L"\u00E4rger"));
  EXPECT_EQ(0, CVUMAString(L"\u041C\u0418\u0420").CompareNoCase(L"\u043C\u0438\u0440"));
}

TEST(VumaStringTest, GetTokenBlanksAndCommas) {
  CVUMAString s(L"1, 2");
  wchar_t delim = L'?';
  EXPECT_EQ(L"1", s.GetToken(L" ,", &delim).wstr());
  EXPECT_EQ(L',', delim);
  EXPECT_EQ(L" 2", s.wstr());
  EXPECT_EQ(L"2", s.GetToken(L" ,", &delim).wstr());
  EXPECT_EQ(L'\0', delim);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_TRUE(s.GetToken(L" ,", &delim).IsEmpty());
  EXPECT_EQ(L'\0', delim);

  EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"3"}), Fields(L"1 2 3", L" ,"));
  EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"x"}), Fields(L"1,2,x", L" ,"));
  EXPECT_EQ((std::vector<std::wstring>{L"37", L"1"}), Fields(L"  37   1  ", L" ,"));
  // Blanks before a comma belong to it.
  EXPECT_EQ((std::vector<std::wstring>{L"1", L"2"}), Fields(L"1 , 2", L" ,"));
  EXPECT_TRUE(Fields(L"", L" ,").empty());
  EXPECT_TRUE(Fields(L"   ", L" ,").empty());
}

TEST(VumaStringTest, GetTokenTabsKeepEmptyFields) {
  CVUMAString s(L"a\t\tb");
  wchar_t delim = L'?';
  EXPECT_EQ(L"a", s.GetToken(L"\t", &delim).wstr());
  EXPECT_EQ(L'\t', delim);
  EXPECT_EQ(L"", s.GetToken(L"\t", &delim).wstr());  // the missing field is not skipped
  EXPECT_EQ(L'\t', delim);
  EXPECT_EQ(L"b", s.GetToken(L"\t", &delim).wstr());
  EXPECT_EQ(L'\0', delim);

  // Leading spaces are skipped, tabs are not; a field keeps its inner and trailing spaces.
  CVUMAString line(L"1\t2\t  Ohio \t1,234.50\t\t7");
  EXPECT_EQ(L"1", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"2", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"Ohio ", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"1,234.50", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"7", line.GetToken(L"\t").wstr());
  EXPECT_EQ(L"", line.GetToken(L"\t").wstr());

  CVUMAString lead(L"\tx");
  EXPECT_EQ(L"", lead.GetToken(L"\t").wstr());
  EXPECT_EQ(L"x", lead.GetToken(L"\t").wstr());

  // An empty last field: "5\t" gives 5, then the end.
  CVUMAString last(L"5\t");
  wchar_t d = 0;
  EXPECT_EQ(L"5", last.GetToken(L"\t", &d).wstr());
  EXPECT_EQ(L'\t', d);
  EXPECT_EQ(L"", last.GetToken(L"\t", &d).wstr());
  EXPECT_EQ(L'\0', d);
}

TEST(VumaStringTest, GetTokenKeepLeadingBlanks) {
  CVUMAString s(L"  a, b");
  EXPECT_EQ(L"  a", s.GetToken(L",", nullptr, CVUMAString::kKeepLeadingBlanks).wstr());
  EXPECT_EQ(L" b", s.GetToken(L",", nullptr, CVUMAString::kKeepLeadingBlanks).wstr());
  EXPECT_TRUE(s.IsEmpty());
  // Without delimiters the whole rest is the field.
  CVUMAString t(L"  whole text");
  EXPECT_EQ(L"whole text", t.GetToken(nullptr).wstr());
  EXPECT_TRUE(t.IsEmpty());
}

TEST(VumaStringTest, IsNumeric) {
  EXPECT_TRUE(CVUMAString(L"0").IsNumeric());
  EXPECT_TRUE(CVUMAString(L"123").IsNumeric());
  EXPECT_TRUE(CVUMAString(L"-5").IsNumeric());
  EXPECT_TRUE(CVUMAString(L"+5").IsNumeric());
  EXPECT_TRUE(CVUMAString(L"-99999999").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"-").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"+").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"x").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"1.5").IsNumeric());
  EXPECT_FALSE(CVUMAString(L" 1").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"1 ").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"--1").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"1-").IsNumeric());
  EXPECT_FALSE(CVUMAString(L"\u0661").IsNumeric());  // Arabic-Indic digit one
}

TEST(VumaStringTest, Val) {
  EXPECT_EQ(0, CVUMAString(L"").Val());
  EXPECT_EQ(0, CVUMAString(L"abc").Val());
  EXPECT_EQ(42, CVUMAString(L"42").Val());
  EXPECT_EQ(42, CVUMAString(L"  42abc").Val());
  EXPECT_EQ(-17, CVUMAString(L"-17").Val());
  EXPECT_EQ(17, CVUMAString(L"+17").Val());
  EXPECT_EQ(-99999999, CVUMAString(L"-99999999").Val());
  EXPECT_EQ(LLONG_MAX, CVUMAString(L"9223372036854775807").Val());
  EXPECT_EQ(LLONG_MIN, CVUMAString(L"-9223372036854775808").Val());
  // Wraps modulo 2^64: 2^64 + 5 gives 5, 2^63 gives the most negative value.
  EXPECT_EQ(5, CVUMAString(L"18446744073709551621").Val());
  EXPECT_EQ(LLONG_MIN, CVUMAString(L"9223372036854775808").Val());
  // The low 32 bits, as the readers take them.
  EXPECT_EQ(1, static_cast<LONG>(static_cast<std::uint32_t>(CVUMAString(L"4294967297").Val())));
  // A very long number does not trap.
  EXPECT_NO_THROW(CVUMAString(std::wstring(1000, L'9')).Val());
}

TEST(VumaStringTest, Str) {
  EXPECT_EQ(L"0", CVUMAString::Str(0).wstr());
  EXPECT_EQ(L"123", CVUMAString::Str(123).wstr());
  EXPECT_EQ(L"-99999999", CVUMAString::Str(-99999999, -1, L' ').wstr());
  EXPECT_EQ(L"   42", CVUMAString::Str(42, 5).wstr());
  EXPECT_EQ(L"00042", CVUMAString::Str(42, 5, L'0').wstr());
  EXPECT_EQ(L"12345", CVUMAString::Str(12345, 3).wstr());
  EXPECT_EQ(L"-9223372036854775808", CVUMAString::Str(LLONG_MIN).wstr());
  EXPECT_EQ(L"9223372036854775807", CVUMAString::Str(LLONG_MAX).wstr());
}

TEST(VumaStringTest, LeftAndConversions) {
  CVUMAString s(L"Hello");
  CVUMAString left = s.Left(3);
  EXPECT_EQ(L"Hel", left.wstr());
  EXPECT_EQ(L"", s.Left(-1).wstr());
  EXPECT_EQ(L"Hello", s.Left(99).wstr());
  CString plain = s;
  CVUMAString back = plain;
  EXPECT_TRUE(back == L"Hello");
  back = L"x";
  EXPECT_TRUE(back == L"x");
  back = CString(L"y");
  EXPECT_TRUE(back == L"y");
}

}  // namespace
