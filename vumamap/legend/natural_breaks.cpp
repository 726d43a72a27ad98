// Natural breaks: optimal one-dimensional classification by least within-class sum of
// squares, by dynamic programming over the sorted distinct values. The cost of a class is
// taken from prefix sums; each layer of the programme is filled by divide and conquer,
// which is exact because the best start of the last class never moves left as the range
// grows (the class cost satisfies the quadrangle inequality).
#include "vumamap/legend/natural_breaks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "vumamap/data/area_data.h"
#include "vumamap/platform/exceptions.h"

namespace {

// Weighted distinct points with prefix sums of count, sum and sum of squares. The values
// are centred on their mean first, which keeps the cancellation in "sum of squares minus
// square of sum" small enough for double: a class cost is off by a few units in the last
// place of the sums, far below any difference between divisions that matters.
class ClassCost {
 public:
  ClassCost(const std::vector<double>& points, const std::vector<std::size_t>& weights)
      : m_count(points.size() + 1, 0.0), m_sum(points.size() + 1, 0.0),
        m_sumSq(points.size() + 1, 0.0) {
    double total = 0.0;
    double n = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      total += static_cast<double>(weights[i]) * points[i];
      n += static_cast<double>(weights[i]);
    }
    const double mean = total / n;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double w = static_cast<double>(weights[i]);
      const double d = points[i] - mean;
      m_count[i + 1] = m_count[i] + w;
      m_sum[i + 1] = m_sum[i] + w * d;
      m_sumSq[i + 1] = m_sumSq[i] + w * d * d;
    }
  }

  // Within-class sum of squares of the points a to b - 1 (a < b).
  double operator()(std::size_t a, std::size_t b) const {
    const double n = m_count[b] - m_count[a];
    const double s = m_sum[b] - m_sum[a];
    const double cost = (m_sumSq[b] - m_sumSq[a]) - s * s / n;
    return cost > 0.0 ? cost : 0.0;
  }

 private:
  std::vector<double> m_count;
  std::vector<double> m_sum;
  std::vector<double> m_sumSq;
};

// One layer of the programme: cur[i] = min over t of prev[t] + cost(t, i), t from the
// layer's first admissible start to i - 1, with the best t kept in best[i].
struct Layer {
  const ClassCost& cost;
  const std::vector<double>& prev;
  std::vector<double>& cur;
  std::size_t* best;
  std::size_t firstStart;

  void Fill(std::size_t lo, std::size_t hi, std::size_t optLo, std::size_t optHi) {
    if (lo > hi) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::size_t from = std::max(optLo, firstStart);
    const std::size_t to = std::min(optHi, mid - 1);
    double bestCost = std::numeric_limits<double>::infinity();
    std::size_t bestStart = from;
    for (std::size_t t = from; t <= to; ++t) {
      const double c = prev[t] + cost(t, mid);
      if (c < bestCost) {
        bestCost = c;
        bestStart = t;
      }
    }
    cur[mid] = bestCost;
    best[mid] = bestStart;
    if (mid > lo) Fill(lo, mid - 1, optLo, bestStart);
    Fill(mid + 1, hi, bestStart, optHi);
  }
};

}  // namespace

std::vector<double> NaturalBreaks(std::vector<double> values, int nClasses) {
  if (nClasses < 1) throw CInvalidArgException("fewer than one class");
  values.erase(std::remove_if(values.begin(), values.end(),
                              [](double v) { return v == NO_VALUE || !std::isfinite(v); }),
               values.end());
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());

  std::vector<double> points;
  std::vector<std::size_t> weights;
  for (double v : values) {
    if (points.empty() || points.back() != v) {
      points.push_back(v);
      weights.push_back(0);
    }
    ++weights.back();
  }
  const std::size_t m = points.size();
  const std::size_t k = std::min(static_cast<std::size_t>(nClasses), m);
  if (k == m) return points;
  if (k == 1) return {points.front()};

  const ClassCost cost(points, weights);
  // prev[i]: least cost of the first i points in the classes so far.
  std::vector<double> prev(m + 1, 0.0);
  std::vector<double> cur(m + 1, 0.0);
  for (std::size_t i = 1; i <= m; ++i) prev[i] = cost(0, i);

  // best[(j - 2) * (m + 1) + i]: where class j starts in the best division of the first i
  // points into j classes.
  if (m + 1 > std::numeric_limits<std::size_t>::max() / (k - 1)) throw CMemoryException();
  std::vector<std::size_t> best((k - 1) * (m + 1), 0);
  for (std::size_t j = 2; j < k; ++j) {
    // Every later class needs one point of its own.
    const std::size_t lo = j;
    const std::size_t hi = m - (k - j);
    Layer layer{cost, prev, cur, best.data() + (j - 2) * (m + 1), j - 1};
    layer.Fill(lo, hi, j - 1, hi - 1);
    prev.swap(cur);
  }
  // The last class is wanted for all m points only: one scan of its starts.
  Layer last{cost, prev, cur, best.data() + (k - 2) * (m + 1), k - 1};
  last.Fill(m, m, k - 1, m - 1);

  std::vector<double> bounds(k);
  std::size_t end = m;
  for (std::size_t j = k; j >= 2; --j) {
    const std::size_t start = best[(j - 2) * (m + 1) + end];
    bounds[j - 1] = points[start];
    end = start;
  }
  bounds[0] = points[0];
  return bounds;
}
