// Tests of natural breaks: optimality against an exhaustive search and a plain dynamic
// programme, the values that take no part, and the class count.
#include "vumamap/legend/natural_breaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "vumamap/data/area_data.h"
#include "vumamap/platform/exceptions.h"

namespace {

// Within-class sum of squares of sorted[a..b), two-pass.
long double Sse(const std::vector<double>& sorted, std::size_t a, std::size_t b) {
  long double mean = 0.0L;
  for (std::size_t i = a; i < b; ++i) mean += sorted[i];
  mean /= static_cast<long double>(b - a);
  long double sum = 0.0L;
  for (std::size_t i = a; i < b; ++i) sum += (sorted[i] - mean) * (sorted[i] - mean);
  return sum;
}

// Total cost of the division that the lower bounds make; every class must be non-empty.
long double CostOfBounds(std::vector<double> values, const std::vector<double>& bounds) {
  std::sort(values.begin(), values.end());
  long double total = 0.0L;
  std::size_t start = 0;
  for (std::size_t c = 0; c < bounds.size(); ++c) {
    std::size_t end = start;
    const bool bLast = c + 1 == bounds.size();
    while (end < values.size() && (bLast || values[end] < bounds[c + 1])) ++end;
    EXPECT_LT(start, end) << "class " << c << " is empty";
    EXPECT_EQ(bounds[c], values[start]) << "class " << c << " does not start at its bound";
    if (start < end) total += Sse(values, start, end);
    start = end;
  }
  EXPECT_EQ(values.size(), start);
  return total;
}

// The least cost over every way of cutting the sorted values into k non-empty runs.
long double BruteForce(const std::vector<double>& sorted, std::size_t start, std::size_t k) {
  if (k == 1) return Sse(sorted, start, sorted.size());
  long double best = std::numeric_limits<long double>::infinity();
  for (std::size_t end = start + 1; end + (k - 1) <= sorted.size(); ++end) {
    best = std::min(best, Sse(sorted, start, end) + BruteForce(sorted, end, k - 1));
  }
  return best;
}

// The plain O(k n^2) programme over the sorted values.
long double PlainProgramme(const std::vector<double>& sorted, std::size_t k) {
  const std::size_t n = sorted.size();
  const long double inf = std::numeric_limits<long double>::infinity();
  std::vector<long double> prefix1(n + 1, 0.0L), prefix2(n + 1, 0.0L);
  for (std::size_t i = 0; i < n; ++i) {
    prefix1[i + 1] = prefix1[i] + sorted[i];
    prefix2[i + 1] = prefix2[i] + static_cast<long double>(sorted[i]) * sorted[i];
  }
  const auto cost = [&](std::size_t a, std::size_t b) {
    const long double s = prefix1[b] - prefix1[a];
    return std::max(0.0L, prefix2[b] - prefix2[a] - s * s / static_cast<long double>(b - a));
  };
  std::vector<long double> prev(n + 1, inf), cur(n + 1, inf);
  for (std::size_t i = 1; i <= n; ++i) prev[i] = cost(0, i);
  for (std::size_t j = 2; j <= k; ++j) {
    std::fill(cur.begin(), cur.end(), inf);
    for (std::size_t i = j; i <= n; ++i)
      for (std::size_t t = j - 1; t < i; ++t) cur[i] = std::min(cur[i], prev[t] + cost(t, i));
    prev.swap(cur);
  }
  return prev[n];
}

std::size_t Distinct(const std::vector<double>& values) {
  return std::set<double>(values.begin(), values.end()).size();
}

TEST(NaturalBreaks, OptimalOnSmallRandomInputs) {
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t n = 1 + random() % 10;
    const int k = 1 + static_cast<int>(random() % 5);
    std::vector<double> values;
    // Half the trials draw from a few integers, so that ties and repeated values occur.
    const bool bFewValues = trial % 2 == 0;
    std::uniform_real_distribution<double> real(-50.0, 50.0);
    for (std::size_t i = 0; i < n; ++i)
      values.push_back(bFewValues ? static_cast<double>(random() % 4) : real(random));
    SCOPED_TRACE("trial " + std::to_string(trial) + ", k " + std::to_string(k));

    const std::vector<double> bounds = NaturalBreaks(values, k);
    const std::size_t classes = std::min<std::size_t>(k, Distinct(values));
    ASSERT_EQ(classes, bounds.size());
    EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const long double best = BruteForce(sorted, 0, classes);
    EXPECT_NEAR(static_cast<double>(best), static_cast<double>(CostOfBounds(values, bounds)),
                1e-9 * (1.0 + static_cast<double>(best)));
  }
}

TEST(NaturalBreaks, OptimalOnLargerInputs) {
  std::mt19937 random(77);
  std::lognormal_distribution<double> skewed(3.0, 1.0);
  for (int k : {2, 5, 7}) {
    SCOPED_TRACE(k);
    std::vector<double> values;
    for (int i = 0; i < 600; ++i) values.push_back(std::round(skewed(random) * 10.0) / 10.0);
    const std::vector<double> bounds = NaturalBreaks(values, k);
    ASSERT_EQ(static_cast<std::size_t>(k), bounds.size());
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const long double best = PlainProgramme(sorted, static_cast<std::size_t>(k));
    EXPECT_NEAR(static_cast<double>(best), static_cast<double>(CostOfBounds(values, bounds)),
                1e-9 * static_cast<double>(best));
  }
}

TEST(NaturalBreaks, KnownDivisions) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int k;
    std::vector<double> bounds;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"three clear groups", {1, 2, 3, 10, 11, 12, 30, 31}, 3, {1, 10, 30}},
      {"one class", {5, 1, 9}, 1, {1}},
      {"missing, infinite and not-a-number values take no part",
       {NO_VALUE, 1, nan, 2, inf, 10, -inf, 11}, 2, {1, 10}},
      {"fewer distinct values than classes", {3, 3, 1, 1, 3}, 5, {1, 3}},
      {"as many classes as distinct values", {4, 2, 2, 9}, 3, {2, 4, 9}},
      {"a single value", {7}, 4, {7}},
      {"nothing present", {NO_VALUE, nan}, 3, {}},
      {"empty", {}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bounds, NaturalBreaks(c.values, c.k));
  }
}

TEST(NaturalBreaks, RefusesFewerThanOneClass) {
  EXPECT_THROW(NaturalBreaks({1, 2, 3}, 0), CInvalidArgException);
  EXPECT_THROW(NaturalBreaks({1, 2, 3}, -2), CInvalidArgException);
}

}  // namespace
