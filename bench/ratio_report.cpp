// The bench binary's main: runs the benchmarks through a console reporter that also keeps each
// run's time and counters, then prints the registered ratios of the runs that took place. With
// repetitions the median counts.
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vumabench {

namespace {

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

struct Measure {
  double seconds = 0.0;  // real time per iteration
  std::map<std::string, double> counters;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      // A median replaces the single runs it sums up.
      if (!median && m_fromMedian.count(name)) continue;
      if (median) m_fromMedian[name] = true;
      Measure m;
      m.seconds = run.GetAdjustedRealTime() * TimeUnitSeconds(run.time_unit);
      if (!median) m.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      for (const auto& c : run.counters) m.counters[c.first] = c.second.value;
      m_measures[name] = m;
    }
  }

  void PrintRatios() const {
    std::printf("\n%-58s %9s %7s\n", "ratio", "value", "goal");
    for (const Ratio& r : Ratios()) {
      const auto a = m_measures.find(r.measured);
      const auto b = m_measures.find(r.baseline);
      if (a == m_measures.end() || b == m_measures.end()) continue;
      double top = a->second.seconds;
      double bottom = b->second.seconds;
      if (!r.counter.empty()) {
        const auto ca = a->second.counters.find(r.counter);
        const auto cb = b->second.counters.find(r.baselineCounter);
        if (ca == a->second.counters.end() || cb == b->second.counters.end()) continue;
        top = ca->second;
        bottom = cb->second;
      }
      bottom *= r.scale;
      if (bottom <= 0.0) continue;
      const double value = top / bottom;
      if (r.goal > 0.0) {
        std::printf("%-58s %9.3f %7.2f%s\n", r.label.c_str(), value, r.goal,
                    value > r.goal ? "  over" : "");
      } else {
        std::printf("%-58s %9.3f %7s\n", r.label.c_str(), value, "-");
      }
    }
    std::fflush(stdout);
  }

 private:
  static double TimeUnitSeconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      case benchmark::kSecond: return 1.0;
    }
    return 1.0;
  }

  std::map<std::string, Measure> m_measures;
  std::map<std::string, bool> m_fromMedian;
};

}  // namespace

bool AddTimeRatio(const std::string& label, const std::string& measured,
                  const std::string& baseline, double goal, double scale) {
  Ratios().push_back({label, measured, baseline, goal, "", "", scale});
  return true;
}

bool AddCounterRatio(const std::string& label, const std::string& run, const std::string& counter,
                     const std::string& baselineCounter, double goal) {
  Ratios().push_back({label, run, run, goal, counter, baselineCounter, 1.0});
  return true;
}

}  // namespace vumabench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vumabench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
