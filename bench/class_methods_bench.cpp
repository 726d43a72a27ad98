// Every method of the method table classifying one million skewed values (missing values,
// the sort, the breaks and the class of every value, as a host without a map asks for them),
// beside a sort of a copy of the same values, its baseline. Each method should cost at most
// three sorts; natural breaks are measured without that goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "vumamap/theme/class_methods.h"

namespace {

constexpr int kValues = 1000000;

const std::vector<double>& MillionValues() {
  static const std::vector<double> values = [] {
    std::mt19937 random(2027);
    std::lognormal_distribution<double> skewed(4.0, 1.2);
    std::vector<double> v(kValues);
    for (double& x : v) x = skewed(random);
    return v;
  }();
  return values;
}

void BM_SortMillion(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> sorted = MillionValues();
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}

void ClassifyMillion(benchmark::State& state, const char* method) {
  for (auto _ : state) {
    const vuma::theme::Classification c = vuma::theme::Classify(MillionValues(), method, 5);
    benchmark::DoNotOptimize(c.classOf.data());
  }
}

// Registers a benchmark and its ratio per method, and the baseline.
bool RegisterMethods() {
  benchmark::RegisterBenchmark("BM_SortMillion", BM_SortMillion)->Unit(benchmark::kMillisecond);
  for (const vuma::theme::ClassMethod& m : vuma::theme::ClassMethods()) {
    if (m.userBreaks) continue;
    const std::string name = std::string("BM_Classify/") + m.name;
    benchmark::RegisterBenchmark(name.c_str(), ClassifyMillion, m.name)
        ->Unit(benchmark::kMillisecond);
    const bool natural = std::string(m.name) == "jenks";
    vumabench::AddTimeRatio(std::string("classify 1,000,000 values, ") + m.name + " / sort", name,
                            "BM_SortMillion", natural ? 0.0 : 3.0);
  }
  return true;
}

const bool kRegistered = RegisterMethods();

}  // namespace
