// Pretty breaks: R's pretty() (base R, the default arguments) on the range of the values:
// about k + 1 equally spaced round numbers, 1, 2 or 5 times a power of ten apart, the first
// at or below the smallest value and the last at or above the largest. The number of classes
// is near the one asked, not always equal to it. The reference is R's pretty() and classInt's
// style "pretty".
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

namespace {

// R's defaults: high.u.bias 1.5, u5.bias 0.5 + 1.5 * high.u.bias, shrink.sml 0.75, and the
// tolerance with which a bound on a unit counts as on it.
constexpr double kHighBias = 1.5;
constexpr double kFiveBias = 0.5 + 1.5 * kHighBias;
constexpr double kShrinkSmall = 0.75;
constexpr double kRoundingEps = 1e-10;

// The cell, the distance between two breaks before it is rounded to 1, 2 or 5 times a power of
// ten: the range over the number of classes, or for a range too small to divide a fraction of
// the size of the values.
double Cell(double lo, double up, int classes, int minClasses) {
  const double dx = up - lo;
  double cell = 1;
  bool small = true;
  if (!(dx == 0 && up == 0)) {
    cell = std::max(std::fabs(lo), std::fabs(up));
    const double u = (1 + 1 / (1 + kHighBias)) * std::max(1, classes) * DBL_EPSILON;
    small = dx < cell * u * 3;
  }
  if (small) {
    if (cell > 10) cell = 9 + cell / 10;
    cell *= kShrinkSmall;
    if (minClasses > 1) cell /= minClasses;
  } else {
    cell = dx;
    if (classes > 1) cell /= classes;
  }
  return std::max(cell, 20 * DBL_MIN);
}

// The cell rounded up to 1, 2, 5 or 10 times its power of ten, where the bias allows.
double Unit(double cell) {
  const double base = std::pow(10.0, std::floor(std::log10(cell)));
  double unit = base;
  if (2 * base - cell < kHighBias * (cell - unit)) {
    unit = 2 * base;
    if (5 * base - cell < kFiveBias * (cell - unit)) {
      unit = 5 * base;
      if (10 * base - cell < kHighBias * (cell - unit)) unit = 10 * base;
    }
  }
  return unit;
}

}  // namespace

std::vector<double> PrettyBreaks(const BreaksInput& in) {
  const double lo = in.sorted.front();
  const double up = in.sorted.back();
  const int minClasses = in.classes / 3;
  const double unit = Unit(Cell(lo, up, in.classes, minClasses));
  double ns = std::floor(lo / unit + kRoundingEps);
  double nu = std::ceil(up / unit - kRoundingEps);
  while (ns * unit > lo + kRoundingEps * unit) --ns;
  while (nu * unit < up - kRoundingEps * unit) ++nu;
  int k = static_cast<int>(0.5 + nu - ns);
  if (k < minClasses) {
    const int more = minClasses - k;
    if (ns >= 0) {
      nu += more / 2;
      ns -= more / 2 + more % 2;
    } else {
      ns -= more / 2;
      nu += more / 2 + more % 2;
    }
    k = minClasses;
  }
  if (k < 1) return {};
  // The breaks as R's seq(from, to, length.out = k + 1) gives them, inner ones only.
  const double from = ns * unit;
  const double by = (nu * unit - from) / k;
  std::vector<double> breaks;
  for (int i = 1; i < k; ++i) {
    const double b = from + i * by;
    breaks.push_back(std::fabs(b) < 1e-14 * by ? 0.0 : b);
  }
  return breaks;
}

}  // namespace vuma::theme::methods
