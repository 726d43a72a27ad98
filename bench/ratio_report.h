// Ratios between benchmarks of one run: each step is measured beside its baseline in the same
// binary, and after the run the time (or a counter) of the step is printed over that of its
// baseline, with the goal it should stay under. Machines differ; ratios measured together
// travel better than times.
#pragma once

#include <string>

namespace vumabench {

struct Ratio {
  std::string label;
  std::string measured;         // a run name as the console shows it, e.g. "BM_SortValues"
  std::string baseline;         // the run it is divided by
  double goal = 0.0;            // the most it should be; 0: no goal
  std::string counter;          // empty: real time per iteration; else this counter of `measured`
  std::string baselineCounter;  // with `counter`: this counter of `baseline`
  double scale = 1.0;           // the baseline is multiplied by this first
};

// Register a ratio and return true, so that a file can register its ratios in the
// initialiser of a constant.
// The real time per iteration of `measured` over `scale` times that of `baseline`.
bool AddTimeRatio(const std::string& label, const std::string& measured,
                  const std::string& baseline, double goal = 0.0, double scale = 1.0);
// Counter `counter` of the run `run` over its counter `baselineCounter`.
bool AddCounterRatio(const std::string& label, const std::string& run, const std::string& counter,
                     const std::string& baselineCounter, double goal = 0.0);

}  // namespace vumabench
