// The import of a generated grid of polygons (written by OGR as FlatGeobuf and as GeoJSON, in
// projected metres and in degrees) against OGR's own read of the same file in the same run:
// read, build the tree and write the compiled map file, as a ratio to reading the features
// with OGR alone, and the import's peak memory against the finished document's. The grid has
// VUMAMAP_IMPORT_BENCH_POINTS points (default 1,000,000) in cells of 100 points each.
// The library's headers come before GDAL's, whose TRUE and FALSE are macros.
#include "vumamap/import/import.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ogrsf_frmts.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/bench_support.h"

namespace {

constexpr int kPointsPerCell = 100;

long long PointsWanted() {
  const char* text = std::getenv("VUMAMAP_IMPORT_BENCH_POINTS");
  const long long points = text != nullptr ? std::atoll(text) : 0;
  return points > 0 ? points : 1000000;
}

// The grid files in a temporary folder, written once and removed at exit.
class Grids {
 public:
  static Grids& Get() {
    static Grids grids;
    return grids;
  }

  // The file of a format ("FlatGeobuf", "GeoJSON") and coordinate system (EPSG code).
  const std::string& Path(const std::string& driver, int epsg) {
    const std::string key = driver + std::to_string(epsg);
    auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    const std::string path = m_dir + "/grid" + std::to_string(epsg) +
                             (driver == "GeoJSON" ? ".geojson" : ".fgb");
    Write(driver, path, epsg);
    return m_paths.emplace(key, path).first->second;
  }
  const std::string& Dir() const { return m_dir; }

 private:
  Grids() {
    char templ[] = "/tmp/vumamap_import_bench.XXXXXX";
    if (mkdtemp(templ) != nullptr) m_dir = templ;
    GDALAllRegister();
  }
  ~Grids() {
    std::error_code error;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
  }

  // Square cells side by side, each a ring of 100 points; 100 km or 1 degree across the grid.
  void Write(const std::string& driverName, const std::string& path, int epsg) const {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
    GDALDatasetUniquePtr ds(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRSpatialReference srs;
    srs.importFromEPSG(epsg);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRLayer* layer = ds->CreateLayer("grid", &srs, wkbPolygon, nullptr);
    OGRFieldDefn id("ID", OFTInteger);
    OGRFieldDefn value("VAL", OFTReal);
    if (layer->CreateField(&id) != OGRERR_NONE || layer->CreateField(&value) != OGRERR_NONE) return;
    const long long cells = PointsWanted() / kPointsPerCell;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    const bool degrees = epsg == 4326;
    const double size = (degrees ? 1.0 : 100000.0) / side;
    const double x0 = degrees ? -100 : 500000;
    const double y0 = degrees ? 30 : 4000000;
    const int quarter = kPointsPerCell / 4;
    if (layer->StartTransaction() != OGRERR_NONE) return;
    for (long long c = 0; c < cells; ++c) {
      OGRFeature feature(layer->GetLayerDefn());
      feature.SetField(0, static_cast<int>(c + 1));
      feature.SetField(1, static_cast<double>(c % 1000) / 4);
      const double left = x0 + static_cast<double>(c % side) * size;
      const double bottom = y0 + static_cast<double>(c / side) * size;
      const double s = size * 0.9;
      OGRLinearRing ring;
      for (int k = 0; k < quarter; ++k) ring.addPoint(left, bottom + s * k / quarter);
      for (int k = 0; k < quarter; ++k) ring.addPoint(left + s * k / quarter, bottom + s);
      for (int k = 0; k < quarter; ++k) ring.addPoint(left + s, bottom + s - s * k / quarter);
      for (int k = 0; k < quarter; ++k) ring.addPoint(left + s - s * k / quarter, bottom);
      ring.closeRings();
      OGRPolygon polygon;
      polygon.addRing(&ring);
      feature.SetGeometry(&polygon);
      if (layer->CreateFeature(&feature) != OGRERR_NONE) return;
    }
    if (layer->CommitTransaction() != OGRERR_NONE) return;
  }

  std::string m_dir;
  std::map<std::string, std::string> m_paths;
};

// The features read with OGR alone, every point's coordinates touched.
double OgrRead(const std::string& path) {
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  double sum = 0;
  for (auto& feature : *ds->GetLayer(0)) {
    const OGRPolygon* polygon = feature->GetGeometryRef()->toPolygon();
    for (const OGRLinearRing* ring : *polygon) {
      for (int i = 0; i < ring->getNumPoints(); ++i) sum += ring->getX(i) + ring->getY(i);
    }
  }
  return sum;
}

void ImportAndCompile(const std::string& path, const std::string& compiled) {
  vuma::import::ImportOptions options;
  options.codeField = "ID";
  vuma::import::ImportResult r = vuma::import::Import(path, options);
  vuma::import::Outputs outputs;
  outputs.compiled = compiled;
  vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, outputs, {});
}

// The process's resident and peak resident kilobytes.
std::pair<long long, long long> Resident() {
  std::ifstream status("/proc/self/status");
  std::string line;
  long long rss = 0;
  long long peak = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atoll(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atoll(line.c_str() + 6);
  }
  return {rss, peak};
}

// OGR's read of each file, seconds per read, for the import's ratio.
std::map<std::string, double>& OgrSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

const char* Driver(benchmark::State& state) {
  return state.range(0) == 0 ? "FlatGeobuf" : "GeoJSON";
}

void BM_OgrRead(benchmark::State& state) {
  const std::string& path = Grids::Get().Path(Driver(state), static_cast<int>(state.range(1)));
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(OgrRead(path));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  OgrSeconds()[path] = total / static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(PointsWanted());
}

void BM_Import(benchmark::State& state) {
  const std::string& path = Grids::Get().Path(Driver(state), static_cast<int>(state.range(1)));
  const std::string compiled = Grids::Get().Dir() + "/grid.mpc";
  if (!OgrSeconds().count(path)) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(OgrRead(path));
    OgrSeconds()[path] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  vumabench::CountedBoxes boxes;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ImportAndCompile(path, compiled);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["vs_ogr_read"] = total / static_cast<double>(state.iterations()) / OgrSeconds()[path];

  // Peak memory of one import against the document it leaves, both above the resident size
  // before it.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long long before = Resident().first;
  vuma::import::ImportOptions options;
  options.codeField = "ID";
  vuma::import::ImportResult r = vuma::import::Import(path, options);
  const auto [rss, peak] = Resident();
  state.counters["doc_MB"] = static_cast<double>(rss - before) / 1024;
  state.counters["peak_MB"] = static_cast<double>(peak - before) / 1024;
  state.counters["peak_vs_doc"] = static_cast<double>(peak - before) / static_cast<double>(rss - before);
  state.counters["points"] = static_cast<double>(r.report.points);
  if (boxes.count != 0) state.SkipWithError("the import showed a message");
}

// Arguments: the format (0 FlatGeobuf, 1 GeoJSON) and the coordinate system.
void Formats(benchmark::internal::Benchmark* b) {
  b->Args({0, 3857})->Args({1, 3857})->Args({0, 4326});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_OgrRead)->Apply(Formats)->Iterations(3);
BENCHMARK(BM_Import)->Apply(Formats)->Iterations(3);

}  // namespace
