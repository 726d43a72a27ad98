// Box-plot breaks: the quartiles (R's type 7 quantiles) and the fences 1.5 interquartile
// ranges below the first and above the third; the values beyond a fence, the outliers, take
// a class of their own (classes being closed on the left, a value on the upper fence joins
// them). Up to six classes; fewer when no value lies beyond a fence. The reference is R's classInt, style "box".
#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

namespace {

constexpr double kFenceRanges = 1.5;

}  // namespace

std::vector<double> BoxBreaks(const BreaksInput& in) {
  const double q1 = Quantile(in.sorted, 0.25);
  const double q2 = Quantile(in.sorted, 0.5);
  const double q3 = Quantile(in.sorted, 0.75);
  const double reach = kFenceRanges * (q3 - q1);
  return {q1 - reach, q1, q2, q3, q3 + reach};
}

}  // namespace vuma::theme::methods
