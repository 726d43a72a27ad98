#include "vumamap/platform/cstring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vumamap/platform/exceptions.h"

// Readable failure messages.
static void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }

namespace {

template <class... Args>
std::wstring Fmt(const wchar_t* format, const Args&... args) {
  CString s(L"earlier text");
  s.Format(format, args...);
  return s.wstr();
}

TEST(CStringTest, ConstructsFromUtf8AndWideText) {
  const CString zurich("Z\xC3\xBCrich");
  EXPECT_EQ(zurich.GetLength(), 6);
  EXPECT_EQ(zurich.GetAt(1), L'\u00FC');
  EXPECT_EQ(zurich, L"Z\u00FCrich");
  EXPECT_EQ(zurich.ToUtf8(), "Z\xC3\xBCrich");
  EXPECT_EQ(CString(std::string("Z\xC3\xBCrich")), zurich);

  const std::string mixed = "Map \xE2\x82\xAC \xD0\x96 \xF0\x9F\x98\x80";
  EXPECT_EQ(CString(mixed).ToUtf8(), mixed);
  EXPECT_EQ(CString(mixed).GetLength(), 9);

  // Bytes that are no UTF-8 are read as Windows-1252.
  EXPECT_EQ(CString("caf\xE9"), L"caf\u00E9");

  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
  EXPECT_EQ(CString(L"abcdef", 3), L"abc");
  EXPECT_TRUE(CString(L"abc", -1).IsEmpty());
  EXPECT_EQ(CString(L'x', 3), L"xxx");
  EXPECT_TRUE(CString(L'x', 0).IsEmpty());
  EXPECT_TRUE(CString(L'x', -2).IsEmpty());
}

TEST(CStringTest, Format) {
  struct Case {
    const char* name;
    std::wstring got;
    std::wstring want;
  };
  const CString zurich(L"Z\u00FCrich");
  const std::vector<Case> cases = {
      {"%d negative", Fmt(L"%d", -42), L"-42"},
      {"%d of INT64_MIN", Fmt(L"%I64d", INT64_MIN), L"-9223372036854775808"},
      {"%ld", Fmt(L"%ld", 123456789L), L"123456789"},
      {"%+d", Fmt(L"%+d", 5), L"+5"},
      {"%5d", Fmt(L"%5d", 42), L"   42"},
      {"%-5d|", Fmt(L"%-5d|", 42), L"42   |"},
      {"%05d", Fmt(L"%05d", 42), L"00042"},
      {"%05d negative", Fmt(L"%05d", -42), L"-0042"},
      {"%.3d", Fmt(L"%.3d", 7), L"007"},
      {"%u", Fmt(L"%u", 4000000000u), L"4000000000"},
      {"%x", Fmt(L"%x", 255), L"ff"},
      {"%X", Fmt(L"%X", 0xABCu), L"ABC"},
      {"%x negative int", Fmt(L"%x", -1), L"ffffffff"},
      {"%08x", Fmt(L"%08x", 0x1F), L"0000001f"},
      {"%s CString", Fmt(L"<%s>", zurich), L"<Z\u00FCrich>"},
      {"%s wide", Fmt(L"%s", L"wide"), L"wide"},
      {"%s UTF-8", Fmt(L"%s", "Z\xC3\xBCrich"), L"Z\u00FCrich"},
      {"%s null", Fmt(L"[%s]", static_cast<const wchar_t*>(nullptr)), L"[]"},
      {"%5s", Fmt(L"%5s|", L"ab"), L"   ab|"},
      {"%-5s", Fmt(L"%-5s|", L"ab"), L"ab   |"},
      {"%.3s", Fmt(L"%.3s", L"abcdef"), L"abc"},
      {"%c wide", Fmt(L"%c", L'\u00E9'), L"\u00E9"},
      {"%c narrow", Fmt(L"%c%c", 'O', 'K'), L"OK"},
      {"%c of an unsigned byte", Fmt(L"%c", static_cast<BYTE>('A')), L"A"},
      {"%c of an int", Fmt(L"%3c", 66), L"  B"},
      {"%.4f", Fmt(L"%.4f", 4.56789), L"4.5679"},
      {"%.4f negative", Fmt(L"%.4f", -4.56789), L"-4.5679"},
      {"%.4f float", Fmt(L"%.4f", 0.1f), L"0.1000"},
      {"%f", Fmt(L"%f", 1.5), L"1.500000"},
      {"%.0f", Fmt(L"%.0f", 3.7), L"4"},
      {"%.0f tie to even", Fmt(L"%.0f", 2.5), L"2"},
      {"%.0f negative", Fmt(L"%.0f", -3.7), L"-4"},
      {"%8.3f", Fmt(L"%8.3f", 3.14159), L"   3.142"},
      {"%08.2f negative", Fmt(L"%08.2f", -3.14159), L"-0003.14"},
      {"%.2f of an integer", Fmt(L"%.2f", 3), L"3.00"},
      {"%.2f large", Fmt(L"%.2f", 1234567.891), L"1234567.89"},
      {"%e", Fmt(L"%e", 12345.678), L"1.234568e+04"},
      {"%.2E", Fmt(L"%.2E", -0.000123), L"-1.23E-04"},
      {"%g small", Fmt(L"%g", 0.0001), L"0.0001"},
      {"%g smaller", Fmt(L"%g", 0.00001), L"1e-05"},
      {"%g large", Fmt(L"%g", 123456789.0), L"1.23457e+08"},
      {"%g whole", Fmt(L"%g", 100.0), L"100"},
      {"%%", Fmt(L"100%%"), L"100%"},
      {"%% between", Fmt(L"%d%% of %d", 5, 20), L"5% of 20"},
      {"missing %d and %s", Fmt(L"%d and %s."), L"0 and ."},
      {"missing %f", Fmt(L"%d %.1f", 1), L"1 0.0"},
      {"missing %c", Fmt(L"[%c]"), L"[]"},
      {"more args than fields", Fmt(L"%d", 1, 2), L"1"},
      {"text only", Fmt(L"no fields"), L"no fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }

  // The string being formatted may be one of the arguments.
  CString s(L"abc");
  s.Format(L"<%s|%s>", s, s.GetString());
  EXPECT_EQ(s, L"<abc|abc>");
}

TEST(CStringTest, FormatIgnoresTheProcessLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Whichever of these exist; a comma locale shows the fault best.
  for (const char* name : {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(Fmt(L"%.2f|%g|%e|%d", 1234.5, 0.25, 1.5, 1000000),
              L"1234.50|0.25|1.500000e+00|1000000");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CStringTest, Trim) {
  struct Case {
    const wchar_t* text;
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* both;
  };
  const std::vector<Case> cases = {
      {L"  a b \t\r\n", L"a b \t\r\n", L"  a b", L"a b"},
      {L"\v\fx", L"x", L"\v\fx", L"x"},
      {L"   ", L"", L"", L""},
      {L"", L"", L"", L""},
      {L"none", L"none", L"none", L"none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CString(c.text).ToUtf8());
    EXPECT_EQ(CString(c.text).TrimLeft(), c.left);
    EXPECT_EQ(CString(c.text).TrimRight(), c.right);
    EXPECT_EQ(CString(c.text).Trim(), c.both);
  }
  EXPECT_EQ(CString(L"xxaxx").TrimLeft(L'x'), L"axx");
  EXPECT_EQ(CString(L"xxaxx").TrimRight(L'x'), L"xxa");
  // A no-break space is no white space.
  EXPECT_EQ(CString(L"\u00A0a ").Trim(), L"\u00A0a");
}

TEST(CStringTest, CaseConversion) {
  // Latin with accents, Cyrillic and Greek; digits and signs stay.
  const wchar_t* lower =
      L"z\u00FCrich \u00E9t\u00E9 \u043C\u043E\u0441\u043A\u0432\u0430 \u03B1\u03B2 1-2";
  const wchar_t* upper =
      L"Z\u00DCRICH \u00C9T\u00C9 \u041C\u041E\u0421\u041A\u0412\u0410 \u0391\u0392 1-2";
  CString s(lower);
  EXPECT_EQ(s.MakeUpper(), upper);
  EXPECT_EQ(s.MakeLower(), lower);
}

TEST(CStringTest, SearchesAndSubstrings) {
  const CString s(L"ab.cd.ef");
  EXPECT_EQ(s.Find(L'.'), 2);
  EXPECT_EQ(s.Find(L'.', 3), 5);
  EXPECT_EQ(s.Find(L'.', -5), 2);
  EXPECT_EQ(s.Find(L'.', 100), -1);
  EXPECT_EQ(s.Find(L'x'), -1);
  EXPECT_EQ(s.Find(L"cd"), 3);
  EXPECT_EQ(s.Find(L"cd", 4), -1);
  EXPECT_EQ(s.Find(L"ef", 100), -1);
  EXPECT_EQ(s.ReverseFind(L'.'), 5);
  EXPECT_EQ(s.ReverseFind(L'x'), -1);
  EXPECT_EQ(s.FindOneOf(L"fd"), 4);
  EXPECT_EQ(s.FindOneOf(L"xyz"), -1);

  struct Case {
    const char* name;
    CString got;
    const wchar_t* want;
  };
  const std::vector<Case> cases = {
      {"Left(2)", s.Left(2), L"ab"},
      {"Left(-1)", s.Left(-1), L""},
      {"Left(100)", s.Left(100), L"ab.cd.ef"},
      {"Right(2)", s.Right(2), L"ef"},
      {"Right(-1)", s.Right(-1), L""},
      {"Right(100)", s.Right(100), L"ab.cd.ef"},
      {"Mid(3)", s.Mid(3), L"cd.ef"},
      {"Mid(-2)", s.Mid(-2), L"ab.cd.ef"},
      {"Mid(100)", s.Mid(100), L""},
      {"Mid(3, 2)", s.Mid(3, 2), L"cd"},
      {"Mid(3, 100)", s.Mid(3, 100), L"cd.ef"},
      {"Mid(3, -1)", s.Mid(3, -1), L""},
      {"Mid(-2, 3)", s.Mid(-2, 3), L"ab."},
      {"Mid(8, 1)", s.Mid(8, 1), L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got.wstr(), std::wstring(c.want));
  }
}

TEST(CStringTest, IndexOutOfRangeRaisesInvalidArg) {
  CString s(L"abc");
  EXPECT_EQ(s.GetAt(2), L'c');
  EXPECT_EQ(s[0], L'a');
  EXPECT_THROW(s.GetAt(3), CInvalidArgException);
  EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(s[3], CInvalidArgException);
  EXPECT_THROW(s.SetAt(3, L'x'), CInvalidArgException);
  EXPECT_THROW(CString().GetAt(0), CInvalidArgException);
  s.SetAt(1, L'X');
  EXPECT_EQ(s, L"aXc");
}

TEST(CStringTest, EditsAndComparisons) {
  CString s(L"a-b-c");
  EXPECT_EQ(s.Replace(L'-', L'+'), 2);
  EXPECT_EQ(s, L"a+b+c");
  EXPECT_EQ(s.Remove(L'+'), 2);
  EXPECT_EQ(s, L"abc");
  s += L'd';
  s += L"ef";
  s += CString(L"g");
  EXPECT_EQ(s, L"abcdefg");
  EXPECT_EQ(L"<" + s + L">" + L'!', CString(L"<abcdefg>!"));
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());

  EXPECT_TRUE(CString(L"abc") == CString(L"abc"));
  EXPECT_TRUE(L"abc" == CString(L"abc"));
  EXPECT_TRUE(CString(L"abc") != L"abd");
  EXPECT_TRUE(CString(L"abc") < CString(L"abd"));
  EXPECT_FALSE(CString(L"abd") < CString(L"abc"));
  EXPECT_TRUE(CString(L"Z") < CString(L"a"));  // ordinal, not by letter
  EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
  EXPECT_GT(CString(L"abd").Compare(L"abc"), 0);
  EXPECT_GT(CString(L"abc").Compare(L"ab"), 0);
  EXPECT_EQ(CString(L"abc").Compare(L"abc"), 0);
  EXPECT_GT(CString(L"a").Compare(nullptr), 0);
}

}  // namespace
