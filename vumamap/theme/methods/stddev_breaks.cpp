// Standard deviation breaks: the mean plus whole multiples of a step of the sample standard
// deviation (n - 1 in the denominator, as R's sd()). With an even number of classes the mean
// is a break; with an odd number the middle class runs from one step below the mean to one
// above. The classes at both ends are open. The definition is that of the usual GIS tools'
// "standard deviation" classification (classInt's "sd" style scales pretty breaks instead).
#include <cmath>

#include "vumamap/theme/internal/break_methods.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::methods {

std::vector<double> StddevBreaks(const BreaksInput& in) {
  const double step = in.Param("sd-step", 1.0);
  if (!(step > 0) || !std::isfinite(step))
    throw SettingError("sd-step must be a number above 0, not " + ShortestText(step));
  const std::vector<double>& v = in.sorted;
  const auto n = static_cast<double>(v.size());
  if (v.size() < 2 || in.classes < 2) return {};
  double mean = 0;
  for (double x : v) mean += x / n;
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  const double width = step * std::sqrt(squares / (n - 1));
  if (!(width > 0)) return {};
  std::vector<double> breaks;
  const int k = in.classes;
  if (k % 2 == 0) {
    for (int j = -(k / 2 - 1); j <= k / 2 - 1; ++j) breaks.push_back(mean + j * width);
  } else {
    for (int j = -(k - 1) / 2; j <= (k - 1) / 2; ++j) {
      if (j != 0) breaks.push_back(mean + j * width);
    }
  }
  return breaks;
}

}  // namespace vuma::theme::methods
