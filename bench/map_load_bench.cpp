// Loading a map file of 1,000,000 points with CVUMAMap::Build: reading, linking, drawing
// levels, normalization (plain and projected) and the polygon check, as a host calls it.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "vumamap/document/vuma_map.h"
#include "bench/bench_support.h"

namespace {

constexpr int kGroups = 100;
constexpr int kUnitsPerGroup = 100;
constexpr int kPointsPerUnit = 100;
constexpr long long kPoints = static_cast<long long>(kGroups) * kUnitsPerGroup * kPointsPerUnit;

// A map file in a temporary folder, removed at exit: groups of units, each unit one ring of
// points with four decimals around its own centre, in degrees of longitude and latitude.
class MapFile {
 public:
  explicit MapFile(bool bLongLat) {
    char templ[] = "/tmp/vumamap_bench.XXXXXX";
    if (mkdtemp(templ) == nullptr) return;
    m_dir = templ;
    m_path = m_dir + "/bench.map";
    std::FILE* f = std::fopen(m_path.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "[Map]\nVersion=Tamlo 7.0\nMapName=Benchmark\nLongLat=%s\n\n",
                 bLongLat ? "Yes" : "No");
    std::fprintf(f, "[AreaLevels]\nName=Region\nName=District\n");
    for (int g = 0; g < kGroups; ++g) {
      std::fprintf(f, "\n[GeoGroup]\nName=Region %d\nAreaStructure=%d\n", g, g + 1);
      for (int u = 0; u < kUnitsPerGroup; ++u) {
        std::fprintf(f, "\n[GeoUnit]\nName=District %d.%d\nAreaStructure=%d %d\n\n[Polygon]\n",
                     g, u, g + 1, u + 1);
        const double cx = -100.0 + g * 0.5 + (u % 10) * 0.05;
        const double cy = 30.0 + (u / 10) * 0.05;
        for (int i = 0; i < kPointsPerUnit; ++i) {
          const double t = 6.283185307179586 * i / kPointsPerUnit;
          std::fprintf(f, "%.4f %.4f\n", cx + 0.02 * std::cos(t), cy + 0.02 * std::sin(t));
        }
      }
      std::fprintf(f, "\n[EndGroup]\n");
    }
    m_bytes = std::ftell(f);
    m_bOk = std::fclose(f) == 0 && m_bytes > 0;
  }
  ~MapFile() {
    if (!m_path.empty()) ::unlink(m_path.c_str());
    if (!m_dir.empty()) ::rmdir(m_dir.c_str());
  }
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;

  bool IsOk() const { return m_bOk; }
  const std::string& Path() const { return m_path; }
  long Bytes() const { return m_bytes; }

 private:
  std::string m_dir;
  std::string m_path;
  long m_bytes = 0;
  bool m_bOk = false;
};

void BM_BuildMapFile(benchmark::State& state) {
  const bool bLongLat = state.range(0) != 0;
  const int bProgress = static_cast<int>(state.range(1));
  static MapFile plain(false);
  static MapFile projected(true);
  const MapFile& file = bLongLat ? projected : plain;
  if (!file.IsOk()) {
    state.SkipWithError("could not write the map file");
    return;
  }
  // The groups have no polygon of their own: one warning per load, answered at once.
  vumabench::CountedBoxes boxes;
  const CString path(file.Path());
  for (auto _ : state) {
    auto map = std::make_unique<CVUMAMap>();
    const int result = map->Build(path, 0, bProgress);
    benchmark::DoNotOptimize(result);
    if (result != 1) state.SkipWithError("the map did not load");
    state.PauseTiming();
    map.reset();  // the tree's destruction is not part of the load
    state.ResumeTiming();
  }
  if (boxes.count != static_cast<long long>(state.iterations()))
    state.SkipWithError("unexpected messages");
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.SetBytesProcessed(state.iterations() * file.Bytes());
}

BENCHMARK(BM_BuildMapFile)
    ->ArgNames({"longlat", "progress"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
