// Logarithmic breaks: 1, 2 and 5 times powers of ten inside the range, coarser ladders when
// they make more classes than asked; values not above 0 refused with the reason.
#include "vumamap/theme/methods/method_test_support.h"

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::test {
namespace {

TEST(LogBreaks, AtOneTwoAndFiveTimesPowersOfTen) {
  ExpectLows({3, 5, 10, 20, 50, 100, 200, 500}, Lows("log", {3, 700}, 8));
  // Eight classes for seven: the powers of ten alone.
  ExpectLows({3, 10, 100}, Lows("log", {3, 700}, 7));
  ExpectLows({0.5, 1, 2, 5, 10, 20}, Lows("log", {0.5, 40}, 6));
  ExpectLows({0.5, 1, 10}, Lows("log", {0.5, 40}, 5));
  // Five powers of ten inside, two breaks: every third from the first.
  ExpectLows({1, 10, 10000}, Lows("log", {1, 1e6}, 3));
  ExpectLows({0.5}, Lows("log", {0.5, 40}, 1));
}

TEST(LogBreaks, OneValueIsOneClassAndValuesNotAboveZeroAreRefused) {
  ExpectLows({20}, Lows("log", {20}, 5));
  ExpectLows({20}, Lows("log", {20, 20}, 5));
  for (const std::vector<double>& v : {std::vector<double>{-1, 5}, std::vector<double>{0, 5}}) {
    try {
      Lows("log", v, 3);
      FAIL();
    } catch (const SettingError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("log needs values above 0"));
    }
  }
}

}  // namespace
}  // namespace vuma::theme::test
