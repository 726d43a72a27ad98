// Box-plot breaks: the quartiles and the fences 1.5 interquartile ranges beyond them, the
// classes of outliers only where there are outliers; the inner breaks of R's classInt.
#include "vumamap/theme/methods/method_test_support.h"

namespace vuma::theme::test {
namespace {

TEST(BoxBreaks, QuartilesAndFencesWithOutliersInTheirOwnClasses) {
  // Quartiles 4, 7, 10, fences -5 and 19: 20, 50 and 100 are outliers, none below.
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100};
  ExpectLows({1, 4, 7, 10, 19}, Lows("box", v, 5));
  // Quartiles 2, 4, 6, fences -4 and 12: -50 below, nothing above.
  ExpectLows({-50, -4, 2, 4, 6}, Lows("box", {-50, 1, 2, 3, 4, 5, 6, 7, 8}, 2));
  // No outlier at all: the four classes of the quartiles.
  ExpectLows({1, 2, 3, 4}, Lows("box", {1, 2, 3, 4, 5}, 5));
}

TEST(BoxBreaks, NoSpreadIsOneClass) {
  ExpectLows({6}, Lows("box", {6}, 5));
  ExpectLows({6}, Lows("box", {6, 6, 6, 6}, 5));
}

}  // namespace
}  // namespace vuma::theme::test
