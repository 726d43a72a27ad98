// Head/tail breaks (Jiang 2013), for values with a heavy tail: a break at the mean of the
// values, then at the mean of the head (the values above the mean), again while the head holds
// at most 40 % of the values it was taken from and more than one value. The method decides the
// number of classes. The reference is R's classInt, style "headtails" (thr 0.4).
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

namespace {

constexpr double kHeadShare = 0.4;

}  // namespace

std::vector<double> HeadTailBreaks(const BreaksInput& in) {
  // The head of sorted values is always a suffix: only where it starts moves. A head of one
  // value ends the loop.
  const std::vector<double>& v = in.sorted;
  std::vector<double> breaks;
  std::size_t start = 0;
  while (v.size() - start > 1) {
    double mean = 0;
    const auto n = static_cast<double>(v.size() - start);
    for (std::size_t i = start; i < v.size(); ++i) mean += v[i] / n;
    breaks.push_back(mean);
    std::size_t head = start;
    while (head < v.size() && !(v[head] > mean)) ++head;
    const auto inHead = static_cast<double>(v.size() - head);
    if (!(inHead / n <= kHeadShare)) break;
    start = head;
  }
  return breaks;
}

}  // namespace vuma::theme::methods
