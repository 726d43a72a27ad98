// Maximum breaks: the middles of the widest gaps between distinct values, the lower of gaps
// equally wide first; the results for these values taken from R's classInt.
#include "vumamap/theme/methods/method_test_support.h"

namespace vuma::theme::test {
namespace {

TEST(MaxGapBreaks, BreakInTheMiddleOfTheWidestGaps) {
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100};
  ExpectLows({1, 35, 75}, Lows("maxbreaks", v, 3));  // the gaps 50 and 30
  ExpectLows({1, 15, 35, 75}, Lows("maximum", v, 4));
  ExpectLows({1, 1.5}, Lows("maxbreaks", {4, 3, 2, 1}, 2));  // equal gaps: the lowest
  // Repeated values make no gap: 1, 1, 1 and 9 have one.
  ExpectLows({1, 5}, Lows("maxbreaks", {1, 1, 1, 9}, 4));
}

TEST(MaxGapBreaks, NoGapIsOneClass) {
  ExpectLows({2}, Lows("maxbreaks", {2}, 3));
  ExpectLows({2}, Lows("maxbreaks", {2, 2}, 3));
  ExpectLows({-3}, Lows("maxbreaks", {-3, 8}, 1));
}

}  // namespace
}  // namespace vuma::theme::test
