// Logarithmic breaks, for positive values spread over powers of ten: the breaks at 1, 2 and 5
// times the powers of ten between the smallest and the largest value; when they make more
// classes than asked, at the powers of ten only, or at every second, third, ... of them from
// the first, as few apart as fit the classes asked. Refused for a value that is
// not above 0. classInt has no such style; the breaks are checked by hand.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::methods {

namespace {

// 1, 2 and 5 (or 1 alone) times the powers of ten strictly between lo and hi.
std::vector<double> Rungs(double lo, double hi, const std::vector<double>& mantissas) {
  std::vector<double> rungs;
  const int first = static_cast<int>(std::floor(std::log10(lo)));
  const int last = static_cast<int>(std::ceil(std::log10(hi)));
  for (int e = first; e <= last; ++e) {
    for (double m : mantissas) {
      const double r = m * std::pow(10.0, e);
      if (r > lo && r < hi) rungs.push_back(r);
    }
  }
  return rungs;
}

}  // namespace

std::vector<double> LogBreaks(const BreaksInput& in) {
  const double lo = in.sorted.front();
  const double hi = in.sorted.back();
  if (!(lo > 0))
    throw SettingError("log needs values above 0, and the smallest is " + ShortestText(lo) +
                       " (pretty or quantile take any)");
  const std::vector<double> fine = Rungs(lo, hi, {1, 2, 5});
  if (static_cast<int>(fine.size()) < in.classes) return fine;
  // Every stride-th power of ten from the first, the smallest stride that fits.
  const std::vector<double> powers = Rungs(lo, hi, {1});
  if (in.classes < 2) return {};
  const auto m = powers.size();
  const auto breaks = static_cast<std::size_t>(in.classes - 1);
  const std::size_t stride = std::max<std::size_t>(1, (m + breaks - 1) / breaks);
  std::vector<double> rungs;
  for (std::size_t i = 0; i < m; i += stride) rungs.push_back(powers[i]);
  return rungs;
}

}  // namespace vuma::theme::methods
