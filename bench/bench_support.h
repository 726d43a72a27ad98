// Pieces the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/message_box.h"

namespace vumabench {

// Answers every message box with OK and counts them while it lives.
class CountedBoxes {
 public:
  CountedBoxes() {
    m_previous = AfxSetMessageBoxHandler([this](const CString&, UINT) {
      ++count;
      return IDOK;
    });
  }
  ~CountedBoxes() { AfxSetMessageBoxHandler(m_previous); }
  CountedBoxes(const CountedBoxes&) = delete;
  CountedBoxes& operator=(const CountedBoxes&) = delete;

  long long count = 0;

 private:
  AfxMessageBoxHandler m_previous;
};

// Loads `path` with CVUMAMap::Build once per iteration of `state`, the tree's destruction
// left out of the time; a load that does not give `result` ends the benchmark with an error.
inline void LoadEachIteration(benchmark::State& state, const CString& path, int bLoadFloat,
                              int result = 1) {
  for (auto _ : state) {
    auto map = std::make_unique<CVUMAMap>();
    const int r = map->Build(path, bLoadFloat, 0);
    benchmark::DoNotOptimize(r);
    if (r != result) state.SkipWithError("unexpected load result");
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
}

}  // namespace vumabench
