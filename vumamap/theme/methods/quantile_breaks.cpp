// Quantile breaks: the sample quantiles at 1/k, 2/k, ... of the values, as R's quantile() and
// numpy's percentile() define them by default (R's type 7, Hyndman and Fan 1996): linear
// between the order statistics, at position (n - 1) p from 0. The reference is R's classInt,
// style "quantile".
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

double Quantile(const std::vector<double>& sorted, double p) {
  // As R computes it, so that the breaks agree to the last bit: the position from 1, and the
  // weighted mean of the two order statistics around it.
  const double index = 1 + static_cast<double>(sorted.size() - 1) * p;
  const double below = std::floor(index);
  const auto lo = static_cast<std::size_t>(below) - 1;
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double h = index - below;
  if (!(h > 0) || sorted[hi] == sorted[lo]) return sorted[lo];
  return (1 - h) * sorted[lo] + h * sorted[hi];
}

std::vector<double> QuantileBreaks(const BreaksInput& in) {
  // The probabilities as R's seq(0, 1, 1 / k) gives them.
  const double by = 1.0 / in.classes;
  std::vector<double> breaks;
  for (int i = 1; i < in.classes; ++i) breaks.push_back(Quantile(in.sorted, i * by));
  return breaks;
}

}  // namespace vuma::theme::methods
