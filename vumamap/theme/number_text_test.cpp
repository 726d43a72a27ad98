// Tests of the numbers hosts print: the shortest texts and those rounded to 12 digits.
#include "vumamap/theme/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using vuma::theme::RoundedText;
using vuma::theme::ShortestText;

TEST(NumberText, RoundedTextDropsTheNoiseOfTheLastBits) {
  struct Case {
    double value;
    const char* rounded;  // RoundedText
    const char* exact;    // ShortestText
  };
  const std::vector<Case> cases = {
      {77.4 - 0.1, "77.3", "77.30000000000001"},
      {0.1 + 0.2, "0.3", "0.30000000000000004"},
      {0.2 - 0.1, "0.1", "0.1"},
      {-0.013103927702467849, "-0.0131039277025", "-0.013103927702467849"},
      {0.9554140127388535, "0.955414012739", "0.9554140127388535"},
      {21588, "21588", "21588"},
      {1234567890123456.0, "1234567890120000", "1234567890123456"},
      {-99.91341451438672, "-99.9134145144", "-99.91341451438672"},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exact);
    EXPECT_EQ(c.exact, ShortestText(c.value));
    EXPECT_EQ(c.rounded, RoundedText(c.value));
  }
  EXPECT_EQ("0.33", RoundedText(1.0 / 3, 2));
}

}  // namespace
