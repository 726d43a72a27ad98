// Loading the same 1,000,000-point map from its map file and from its compiled map file with
// CVUMAMap::Build, the compiled one with and without the map pass.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "vumamap/map/map_ob.h"
#include "vumamap/map/polygon.h"
#include "vumamap/document/vuma_map.h"
#include "bench/bench_support.h"
#include "vumamap/util/area_struct.h"

namespace {

constexpr int kGroups = 100;
constexpr int kUnitsPerGroup = 100;
constexpr int kPointsPerUnit = 100;
constexpr long long kPoints = static_cast<long long>(kGroups) * kUnitsPerGroup * kPointsPerUnit;

using vumabench::CountedBoxes;

long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The map built through the public interface, saved as a map file, loaded from it (which
// normalizes it) and saved from there as a compiled map file; both files live in a temporary
// folder removed at exit.
class MapFiles {
 public:
  MapFiles() {
    char templ[] = "/tmp/vumamap_mpc_bench.XXXXXX";
    if (::mkdtemp(templ) == nullptr) return;
    m_dir = templ;
    m_text = m_dir + "/bench.map";
    m_compiled = m_dir + "/bench.mpc";

    CVUMAMap source;
    source.SetName(L"Benchmark");
    source.AddLevelName(L"Benchmark");
    source.AddLevelName(L"Region");
    source.AddLevelName(L"District");
    for (int g = 0; g < kGroups; ++g) {
      CAreaStruct groupCode;
      groupCode.SetCode(0, g + 1);
      auto* group = new CMapOb(CVUMAString(L"Region ") + CVUMAString::Str(g), groupCode);
      for (int u = 0; u < kUnitsPerGroup; ++u) {
        CAreaStruct unitCode(groupCode);
        unitCode.SetCode(1, u + 1);
        auto* unit = new CMapOb(CVUMAString(L"District ") + CVUMAString::Str(u), unitCode);
        auto* ring = new CPolygon;
        const double cx = -100.0 + g * 0.5 + (u % 10) * 0.05;
        const double cy = 30.0 + (u / 10) * 0.05;
        for (int i = 0; i < kPointsPerUnit; ++i) {
          const double t = 6.283185307179586 * i / kPointsPerUnit;
          ring->AddPointF(static_cast<float>(cx + 0.02 * std::cos(t)),
                          static_cast<float>(cy + 0.02 * std::sin(t)));
        }
        unit->AddPoly(ring);
        group->AddChild(unit);
      }
      source.AddChild(group);
    }
    source.SaveMap(CVUMAString(m_text), nullptr);

    CountedBoxes boxes;  // the groups have no polygon of their own: one warning
    CVUMAMap loaded;
    m_bOk = loaded.Build(CString(m_text), 0, 0) == 1 &&
            loaded.SaveMpc(CVUMAString(m_compiled)) == 1;
  }
  ~MapFiles() {
    if (!m_text.empty()) ::unlink(m_text.c_str());
    if (!m_compiled.empty()) ::unlink(m_compiled.c_str());
    if (!m_dir.empty()) ::rmdir(m_dir.c_str());
  }
  MapFiles(const MapFiles&) = delete;
  MapFiles& operator=(const MapFiles&) = delete;

  bool IsOk() const { return m_bOk; }
  const std::string& Text() const { return m_text; }
  const std::string& Compiled() const { return m_compiled; }

 private:
  std::string m_dir;
  std::string m_text;
  std::string m_compiled;
  bool m_bOk = false;
};

const MapFiles& Files() {
  static MapFiles files;
  return files;
}

void Load(benchmark::State& state, const std::string& path, int bLoadFloat) {
  if (!Files().IsOk()) {
    state.SkipWithError("could not write the map files");
    return;
  }
  CountedBoxes boxes;
  vumabench::LoadEachIteration(state, CString(path), bLoadFloat);
  state.counters["boxes"] = static_cast<double>(boxes.count);
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_LoadMapFile(benchmark::State& state) { Load(state, Files().Text(), 0); }

void BM_LoadCompiledMapFile(benchmark::State& state) {
  Load(state, Files().Compiled(), static_cast<int>(state.range(0)));
}

BENCHMARK(BM_LoadMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompiledMapFile)
    ->ArgNames({"loadfloat"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
