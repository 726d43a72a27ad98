// Natural breaks over 100,000 skewed values with repeats (one decimal), into 5 and 7
// classes, as a host classifies the values of a large map; beside it the sort of the same
// distinct values, its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/ratio_report.h"
#include "vumamap/legend/natural_breaks.h"

namespace {

std::vector<double> SkewedValues(int count, bool bRounded) {
  std::mt19937 random(2024);
  std::lognormal_distribution<double> skewed(4.0, 1.2);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double v = skewed(random);
    values.push_back(bRounded ? std::round(v * 10.0) / 10.0 : v);
  }
  return values;
}

void BM_NaturalBreaks(benchmark::State& state) {
  const std::vector<double> values = SkewedValues(100000, state.range(1) != 0);
  const int classes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<double> bounds = NaturalBreaks(values, classes);
    benchmark::DoNotOptimize(bounds.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

// The baseline: a copy of the same values sorted.
void BM_SortValues(benchmark::State& state) {
  const std::vector<double> values = SkewedValues(100000, false);
  for (auto _ : state) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

const bool kRatios = vumabench::AddTimeRatio("natural breaks, 100,000 distinct, 7 classes / sort",
                                             "BM_NaturalBreaks/7/0", "BM_SortValues", 8.0);

}  // namespace

BENCHMARK(BM_SortValues)->Unit(benchmark::kMillisecond);

// Arguments: classes, rounded (1: values with one decimal and many repeats, 0: all distinct).
BENCHMARK(BM_NaturalBreaks)
    ->Args({5, 1})
    ->Args({7, 1})
    ->Args({7, 0})
    ->Unit(benchmark::kMillisecond);
