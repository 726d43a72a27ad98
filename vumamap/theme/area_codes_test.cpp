// Area codes as text: reading "37 1" and "37,1", "x" for a level without a code, and refusal.
#include "vumamap/theme/area_codes.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/area_code.h"

namespace {

using vuma::theme::CodesText;
using vuma::theme::ParseCodes;
using vumatest::Code;

TEST(AreaCodes, ReadsBlankOrCommaSeparatedCodes) {
  struct Case {
    const char* text;
    CAreaStruct area;
  };
  const std::vector<Case> cases = {
      {"37", Code({37})},
      {"37 1", Code({37, 1})},
      {"37,1", Code({37, 1})},
      {" 37 ,, 1 ", Code({37, 1})},
      {"x 5", Code({AREA_NO_CODE, 5})},
      {"-2147483648", Code({-2147483647 - 1})},
      {"1 2 3 4 5 6 7 8", Code({1, 2, 3, 4, 5, 6, 7, 8})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto area = ParseCodes(c.text);
    ASSERT_TRUE(area.has_value());
    EXPECT_TRUE(*area == c.area);
  }
}

TEST(AreaCodes, RefusesWordsOverflowEmptyAndANinthCode) {
  for (const char* text : {"", " , ", "a", "37a", "1.5", "2147483648", "1 2 3 4 5 6 7 8 9"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseCodes(text).has_value());
  }
}

TEST(AreaCodes, TextUpToTheDeepestCodeReadsBack) {
  EXPECT_EQ("", CodesText(CAreaStruct()));
  EXPECT_EQ("37 183", CodesText(Code({37, 183})));
  const CAreaStruct gap = Code({AREA_NO_CODE, 4});
  EXPECT_EQ("x 4", CodesText(gap));
  EXPECT_TRUE(*ParseCodes(CodesText(gap)) == gap);
}

}  // namespace
