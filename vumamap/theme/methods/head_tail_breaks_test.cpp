// Head/tail breaks: the means of ever smaller heads while a head holds at most 40 % of its
// values and more than one; the results for these values taken from R's classInt.
#include "vumamap/theme/methods/method_test_support.h"

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::test {
namespace {

TEST(HeadTailBreaks, SplitAtTheMeansOfTheHeads) {
  // Mean 17.31 (the head 20, 50, 100: 3 of 13), then 56.67 (the head 100 alone stops it).
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100};
  ExpectLows({1, 225.0 / 13, 170.0 / 3}, Lows("headtail", v, 5));
  // The number asked for plays no part.
  EXPECT_EQ(Lows("headtail", v, 5), Lows("headtails", v, 2));
  // A value on the mean is no part of the head: 3 and 7 (a third) go on, 7 alone (half) stops.
  ExpectLows({0, 2, 5}, Lows("headtail", {0, 0, 0, 2, 3, 7}, 5));
  // A head of more than 40 % stops after the first mean: 1, 2 | 9, 10 (half above 5.5).
  ExpectLows({1, 5.5}, Lows("headtail", {1, 2, 9, 10}, 5));
}

TEST(HeadTailBreaks, NoSpreadIsOneClassAndALongTailIsRefusedForALegend) {
  ExpectLows({3}, Lows("headtail", {3}, 5));
  ExpectLows({3}, Lows("headtail", {3, 3, 3}, 5));
  // 1/1 ... 1/100000: classInt finds 8 classes.
  std::vector<double> tail;
  for (int i = 1; i <= 100000; ++i) tail.push_back(1.0 / i);
  std::sort(tail.begin(), tail.end());
  EXPECT_EQ(8u, MethodLowerBounds(MethodNamed("headtail"), tail, 5, tail.front(), tail.back(), {})
                    .size());
  try {
    LegendLowerBounds(MethodNamed("headtail"), tail, 5, {}, 7);
    FAIL();
  } catch (const SettingError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("headtail makes 8 classes"));
    EXPECT_NE(std::string::npos, std::string(e.what()).find("quantile or jenks"));
  }
}

}  // namespace
}  // namespace vuma::theme::test
