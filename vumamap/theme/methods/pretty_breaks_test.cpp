// Pretty breaks: R's pretty() on the range, its results for these ranges taken from R; the
// number of classes only near the one asked, and more than a legend holds refused with what
// fits.
#include "vumamap/theme/methods/method_test_support.h"

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::test {
namespace {

TEST(PrettyBreaks, AreRsPrettyBreaksInsideTheRange) {
  // pretty(c(0.7, 15), 5): a cell of about 3 rounds up to 5, not down to 2.
  ExpectLows({0.7, 5, 10}, Lows("pretty", {0.7, 15}, 5));
  // pretty(c(1, 100), 5): 0 20 40 60 80 100.
  ExpectLows({1, 20, 40, 60, 80}, Lows("pretty", {1, 37, 100}, 5));
  // pretty(c(248, 21588), 5): 0 5000 ... 25000.
  ExpectLows({248, 5000, 10000, 15000, 20000}, Lows("pretty", {248, 21588}, 5));
  // pretty(c(0.013, 0.0456), 4): 0.01 ... 0.05; with 5, steps of 0.005 and 8 classes.
  ExpectLows({0.013, 0.02, 0.03, 0.04}, Lows("pretty", {0.013, 0.0456}, 4));
  EXPECT_EQ(8u, Lows("pretty", {0.013, 0.0456}, 5).size());
  // Around zero, R's pretty(c(-3.2, 4.1), 3): -4 -2 0 2 4 6 (the break on 0 exactly).
  ExpectLows({-3.2, -2, 0, 2, 4}, Lows("pretty", {-3.2, 4.1}, 3));
}

TEST(PrettyBreaks, OneValueIsOneClassAndTooManyClassesSayWhatFits) {
  ExpectLows({5}, Lows("pretty", {5}, 5));
  ExpectLows({0}, Lows("pretty", {0, 0}, 5));
  const std::vector<double> v = {0.013, 0.0456};
  try {
    LegendLowerBounds(MethodNamed("pretty"), v, 5, {}, 7);
    FAIL();
  } catch (const SettingError& e) {
    EXPECT_STREQ("pretty makes 8 classes of these values, more than the 7 a legend holds; 4 "
                 "intervals asked for make 4",
                 e.what());
  }
  EXPECT_EQ(4u, LegendLowerBounds(MethodNamed("pretty"), v, 4, {}, 7).size());
}

}  // namespace
}  // namespace vuma::theme::test
