// Equal counts and equal widths, as the legend itself computes them (its methods 0 and 1), for
// the centred split and for classifying an array.
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

std::vector<double> EqualCountBreaks(const BreaksInput& in) {
  // The value at position i * c / k of the sorted values, the division dropping the remainder.
  std::vector<double> breaks;
  const std::size_t c = in.sorted.size();
  for (int i = 1; i < in.classes; ++i)
    breaks.push_back(in.sorted[static_cast<std::size_t>(i) * c / static_cast<std::size_t>(in.classes)]);
  return breaks;
}

std::vector<double> EqualWidthBreaks(const BreaksInput& in) {
  // (high - low) * i / k + low, in that order, as the legend computes it.
  std::vector<double> breaks;
  for (int i = 1; i < in.classes; ++i) breaks.push_back((in.high - in.low) * i / in.classes + in.low);
  return breaks;
}

}  // namespace vuma::theme::methods
