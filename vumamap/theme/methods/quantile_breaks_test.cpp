// Quantile breaks: R's type 7 quantiles, which differ from the legend's equal counts when the
// number of values is not a multiple of the number of classes; ties leave classes out.
#include "vumamap/theme/methods/method_test_support.h"

namespace vuma::theme::test {
namespace {

TEST(QuantileBreaks, AreTheType7QuantilesWorkedByHand) {
  const std::vector<double> ten = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  // Positions 1 + 9 p: 3.25, 5.5, 7.75, linear between the order statistics.
  ExpectLows({1, 3.25, 5.5, 7.75}, Lows("quantile", ten, 4));
  ExpectLows({1, 3, 6, 8}, Lows("counts", ten, 4));  // the legend's own, for contrast
  ExpectLows({1, 5.5}, Lows("quantiles", ten, 2));
  // Five ones and a 2, a 3: the first third's quantile is 1 and takes no class.
  ExpectLows({1, 4.0 / 3}, Lows("quantile", {1, 1, 1, 1, 2, 3}, 3));
  ExpectLows({-50, 2, 4, 6}, Lows("quantile", {-50, 1, 2, 3, 4, 5, 6, 7, 8}, 4));
}

TEST(QuantileBreaks, OneValueOrAllEqualMakeOneClass) {
  ExpectLows({7}, Lows("quantile", {7}, 5));
  ExpectLows({7}, Lows("quantile", {7, 7, 7}, 5));
  ExpectLows({1, 1.5}, Lows("quantile", {1, 2}, 2));
}

}  // namespace
}  // namespace vuma::theme::test
