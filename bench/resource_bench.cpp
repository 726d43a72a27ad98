// How the readers' work grows with the size of inputs that stress one dimension each: a map
// file of many tiny polygons, a map file with one very long line, a polygon of millions of
// points, many "[AreaLevels]" names; the compiled map file of the first and third; a map data
// file of many records and one of very long lines. Each benchmark fits its complexity, which
// must come out linear (or n log n where records are matched to areas).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "bench/bench_support.h"

namespace {

using vumabench::CountedBoxes;

// Input files, one per benchmark and size, made once in a temporary folder removed at exit.
class Inputs {
 public:
  ~Inputs() {
    for (const auto& entry : m_files) ::unlink(entry.second.c_str());
    if (!m_dir.empty()) ::rmdir(m_dir.c_str());
  }

  // The file `name` for size n, written by `write` the first time it is asked for; empty when
  // it could not be made.
  std::string Get(const std::string& name, long long n,
                  const std::function<bool(const std::string&)>& write) {
    const std::string key = name + "-" + std::to_string(n);
    const auto found = m_files.find(key);
    if (found != m_files.end()) return found->second;
    if (m_dir.empty()) {
      char templ[] = "/tmp/vumamap_resource_bench.XXXXXX";
      if (::mkdtemp(templ) == nullptr) return "";
      m_dir = templ;
    }
    // The extension is the name's own, so that Build tells the kinds apart.
    const std::string path = m_dir + "/" + key + name.substr(name.rfind('.'));
    if (!write(path)) return "";
    m_files[key] = path;
    return path;
  }

 private:
  std::string m_dir;
  std::map<std::string, std::string> m_files;
};

Inputs& Files() {
  static Inputs inputs;
  return inputs;
}

// Writes a text file through `body`, which is given the open stream.
bool WriteText(const std::string& path, const std::function<void(std::FILE*)>& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  body(f);
  return std::fclose(f) == 0;
}

void MapHeader(std::FILE* f) {
  std::fputs("[Map]\nVersion=Tamlo 7.0\nMapName=Bench\nLongLat=No\n\n[AreaLevels]\nName=Unit\n", f);
}

// Loads `path` with CVUMAMap::Build once per iteration, expecting `result`.
void LoadMap(benchmark::State& state, const std::string& path, int bLoadFloat, int result) {
  if (path.empty()) {
    state.SkipWithError("could not write the input");
    return;
  }
  CountedBoxes boxes;
  vumabench::LoadEachIteration(state, CString(path), bLoadFloat, result);
  state.counters["boxes"] =
      static_cast<double>(boxes.count) / static_cast<double>(state.iterations());
  state.SetComplexityN(state.range(0));
}

bool WriteTinyPolygons(const std::string& path, long long n) {
  return WriteText(path, [n](std::FILE* f) {
    MapHeader(f);
    std::fputs("[GeoUnit]\nName=Dust\nAreaStructure=1\n", f);
    for (long long i = 0; i < n; ++i)
      std::fprintf(f, "[Polygon]\n%lld 0\n%lld 1\n%lld 0\n", i, i, i + 1);
  });
}

bool WriteLongPolygon(const std::string& path, long long n) {
  return WriteText(path, [n](std::FILE* f) {
    MapHeader(f);
    std::fputs("[GeoUnit]\nName=Coast\nAreaStructure=1\n[Polygon]\n", f);
    for (long long i = 0; i < n; ++i) std::fprintf(f, "%lld.25 %lld.5\n", i % 100000, i / 100000);
  });
}

// The map file with n tiny polygons, loaded and compiled.
bool WriteCompiled(const std::string& path, const std::string& text) {
  CountedBoxes boxes;
  CVUMAMap map;
  return !text.empty() && map.Build(CString(text), 0, 0) == 1 &&
         map.SaveMpc(CVUMAString(path)) == 1;
}

void BM_MapFileManyTinyPolygons(benchmark::State& state) {
  const long long n = state.range(0);
  LoadMap(state,
          Files().Get("tiny.map", n, [n](const std::string& p) { return WriteTinyPolygons(p, n); }),
          0, 1);
}

// One point line of n characters, n/8 numbers of which the reader takes two.
void BM_MapFileLongPointLine(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string path = Files().Get("longpoints.map", n, [n](const std::string& p) {
    return WriteText(p, [n](std::FILE* f) {
      MapHeader(f);
      std::fputs("[GeoUnit]\nName=Long\nAreaStructure=1\n[Polygon]\n", f);
      for (long long i = 0; i < n / 8; ++i) std::fputs("1234.56 ", f);
      std::fputs("\n1 1\n2 2\n", f);
    });
  });
  LoadMap(state, path, 0, 1);
}

// An area whose name is n characters long.
void BM_MapFileLongName(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string path = Files().Get("longname.map", n, [n](const std::string& p) {
    return WriteText(p, [n](std::FILE* f) {
      MapHeader(f);
      std::fputs("[GeoUnit]\nName=", f);
      for (long long i = 0; i < n; ++i) std::fputc('a' + static_cast<int>(i % 26), f);
      std::fputs("\nAreaStructure=1\n[Polygon]\n1 1\n2 2\n", f);
    });
  });
  LoadMap(state, path, 0, 1);
}

void BM_MapFileMillionsOfPoints(benchmark::State& state) {
  const long long n = state.range(0);
  LoadMap(
      state,
      Files().Get("points.map", n, [n](const std::string& p) { return WriteLongPolygon(p, n); }), 0,
      1);
}

// n "Name" lines under "[AreaLevels]": the table takes eight, each further one is reported.
void BM_MapFileManyLevelNames(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string path = Files().Get("levels.map", n, [n](const std::string& p) {
    return WriteText(p, [n](std::FILE* f) {
      MapHeader(f);
      for (long long i = 0; i < n; ++i) std::fprintf(f, "Name=Level %lld\n", i);
      std::fputs("[GeoUnit]\nName=U\nAreaStructure=1\n[Polygon]\n0 0\n1 1\n", f);
    });
  });
  LoadMap(state, path, 0, 1);
}

void BM_CompiledMapManyTinyPolygons(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string text =
      Files().Get("tiny.map", n, [n](const std::string& p) { return WriteTinyPolygons(p, n); });
  LoadMap(
      state,
      Files().Get("tiny.mpc", n, [&text](const std::string& p) { return WriteCompiled(p, text); }),
      static_cast<int>(state.range(1)), 1);
}

void BM_CompiledMapMillionsOfPoints(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string text =
      Files().Get("points.map", n, [n](const std::string& p) { return WriteLongPolygon(p, n); });
  LoadMap(state,
          Files().Get("points.mpc", n,
                      [&text](const std::string& p) { return WriteCompiled(p, text); }),
          static_cast<int>(state.range(1)), 1);
}

// Reads `path` quietly into a new data object, with `map` (not reloaded) for the matching.
void LoadData(benchmark::State& state, const std::string& path, CVUMAMap* map) {
  if (path.empty()) {
    state.SkipWithError("could not write the input");
    return;
  }
  const CString file(path);
  for (auto _ : state) {
    auto data = std::make_unique<CVUMAData>();
    data->m_pMap = map;
    const int r = data->Build(file, 0, 1);
    benchmark::DoNotOptimize(r);
    if (r != 1) state.SkipWithError("the data did not load");
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void DataHeader(std::FILE* f, long long nVars) {
  std::fprintf(f,
               "[MapDataFile]\nVersion=Tamlo 7.0\nAreaLevels=1\nVariables=%lld\nThousands=Comma\n"
               "Decimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\nUnit\tArea Name",
               nVars);
}

// n records, each matched to one of the n areas of the map.
void BM_DataFileManyRecords(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string path = Files().Get("records.mdf", n, [n](const std::string& p) {
    return WriteText(p, [n](std::FILE* f) {
      DataHeader(f, 2);
      std::fputs("\tPeople\tShare\n", f);
      for (long long i = 0; i < n; ++i)
        std::fprintf(f, "%lld\tArea %lld\t%lld\t%lld.%02lld\n", i, i, i * 37, i % 100, i % 97);
    });
  });
  CVUMAMap map;
  map.AddLevelName(L"Bench");
  map.AddLevelName(L"Unit");
  for (long long i = 0; i < n; ++i) {
    CAreaStruct code;
    code.SetCode(0, static_cast<LONG>(i));
    map.AddChild(new CMapOb(L"", code));
  }
  LoadData(state, path, &map);
}

// n variables: a column header line and 16 data lines of n fields each.
void BM_DataFileLongLines(benchmark::State& state) {
  const long long n = state.range(0);
  const std::string path = Files().Get("wide.mdf", n, [n](const std::string& p) {
    return WriteText(p, [n](std::FILE* f) {
      DataHeader(f, n);
      for (long long j = 0; j < n; ++j) std::fprintf(f, "\tV%lld", j);
      std::fputc('\n', f);
      for (int r = 0; r < 16; ++r) {
        std::fprintf(f, "%d\tArea", r);
        for (long long j = 0; j < n; ++j) std::fprintf(f, "\t%lld.5", j);
        std::fputc('\n', f);
      }
    });
  });
  LoadData(state, path, nullptr);
}

BENCHMARK(BM_MapFileManyTinyPolygons)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileLongPointLine)
    ->RangeMultiplier(4)
    ->Range(1 << 16, 1 << 26)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileLongName)
    ->RangeMultiplier(4)
    ->Range(1 << 16, 1 << 26)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileMillionsOfPoints)
    ->RangeMultiplier(4)
    ->Range(1 << 16, 1 << 22)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFileManyLevelNames)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledMapManyTinyPolygons)
    ->ArgNames({"n", "loadfloat"})
    ->ArgsProduct({benchmark::CreateRange(1 << 12, 1 << 18, 4), {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledMapMillionsOfPoints)
    ->ArgNames({"n", "loadfloat"})
    ->ArgsProduct({benchmark::CreateRange(1 << 16, 1 << 22, 4), {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataFileManyRecords)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataFileLongLines)
    ->RangeMultiplier(2)
    ->Range(1 << 8, CVUMAData::kMaxVariables)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
