// Drawing at the picture's resolution: each output of the generated map (its units drawn at
// the default 1000 pixels and the format's default detail: SVG, PNG and the offline page; the
// viewer server's scene at 1400 pixels) beside the load of the same map in the same run, and
// the size of each output against its goal. VUMAMAP_BENCH_WORLD names a map file (the world at 1:10 million imported with the
// host's import, say) whose SVG is measured the same way.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "bench/generated_map.h"
#include "bench/ratio_report.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/picture.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/scene_detail.h"
#include "vumamap/web/map_explorer.h"
#include "vumamap/web/offline_page.h"

namespace {

using vuma::render::PictureFormat;

constexpr double kMegabyte = 1024.0 * 1024.0;

// An output's file, removed at exit.
const std::string& OutputPath() {
  static struct File {
    File() {
      char templ[] = "/tmp/vumamap_detail_out.XXXXXX";
      const int fd = ::mkstemp(templ);
      if (fd >= 0) {
        ::close(fd);
        path = templ;
      }
    }
    ~File() {
      if (!path.empty()) ::unlink(path.c_str());
    }
    std::string path;
  } file;
  return file.path;
}

class FileSink : public vuma::render::OutputSink {
 public:
  explicit FileSink(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {
    if (m_file == nullptr) throw std::runtime_error("cannot write " + path);
  }
  ~FileSink() override { std::fclose(m_file); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  void Write(const char* data, std::size_t size) override {
    if (std::fwrite(data, 1, size, m_file) != size) throw std::runtime_error("write failed");
    m_bytes += size;
  }
  std::size_t Bytes() const { return m_bytes; }

 private:
  std::FILE* m_file;
  std::size_t m_bytes = 0;
};

enum class Output { kLoad, kSvg, kPng, kPage };

// The file loaded, and for an output its picture or page written to a file. Returns the bytes
// written.
std::size_t Job(const std::string& path, Output output) {
  vuma::theme::ThematicMap map;
  map.Load(path, true, 0);
  if (output == Output::kLoad) return 0;
  vuma::theme::View view;
  view.fit = true;  // as the host draws a picture
  const std::vector<CMapOb*> areas = map.ApplyView(view);
  const vuma::theme::Theme theme;
  if (map.HasData()) map.ApplyTheme(theme);
  FileSink file(OutputPath());
  if (output == Output::kPage) {
    const std::string page = vuma::web::OfflinePage(map, vuma::web::Setting{theme, view, {}}, 1000);
    file.Write(page.data(), page.size());
    return file.Bytes();
  }
  const PictureFormat format = output == Output::kSvg ? PictureFormat::kSvg : PictureFormat::kPng;
  vuma::render::Scene scene = vuma::render::BuildScene(map, areas);
  const vuma::theme::Page page;
  const vuma::render::PageLayout layout = vuma::render::LayoutPage(scene, page);
  vuma::render::ApplyDetail(map, scene, layout, vuma::render::DetailPixels(page, format));
  vuma::render::RenderPicture(scene, layout, format, page.dpi, file);
  return file.Bytes();
}

void Run(benchmark::State& state, const std::string& path, Output output, double goalBytes) {
  vumabench::CountedBoxes boxes;
  std::size_t bytes = 0;
  try {
    for (auto _ : state) bytes = Job(path, output);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["megabytes"] = static_cast<double>(bytes) / kMegabyte;
  state.counters["goal_megabytes"] = goalBytes / kMegabyte;
}

// The served scene of the whole map at 1400 pixels, as a browser asks for it; the map is
// loaded once, as the server keeps it. Times the scene alone.
void RunScene(benchmark::State& state, const std::string& path, double goalBytes) {
  std::size_t bytes = 0;
  try {
    vuma::theme::ThematicMap map;
    map.Load(path, true, 0);
    vuma::web::MapExplorer explorer(map);
    for (auto _ : state) {
      const vuma::web::Answer answer = explorer.Scene({{"px", "1400"}});
      if (answer.status != 200) throw std::runtime_error(answer.json);
      bytes = answer.json.size();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["megabytes"] = static_cast<double>(bytes) / kMegabyte;
  state.counters["goal_megabytes"] = goalBytes / kMegabyte;
}

const vumabench::GeneratedMap* Input(benchmark::State& state) {
  const vumabench::GeneratedMap& m = vumabench::MapOfPoints(state.range(0), false);
  if (!m.ok) {
    state.SkipWithError("could not make the input files");
    return nullptr;
  }
  return &m;
}

void BM_DetailLoad(benchmark::State& state) {
  if (const auto* m = Input(state)) Run(state, m->textData, Output::kLoad, 0);
}
void BM_DetailSvg(benchmark::State& state) {
  if (const auto* m = Input(state)) Run(state, m->textData, Output::kSvg, 4 * kMegabyte);
}
void BM_DetailPng(benchmark::State& state) {
  if (const auto* m = Input(state)) Run(state, m->textData, Output::kPng, 0);
}
void BM_DetailPage(benchmark::State& state) {
  if (const auto* m = Input(state)) Run(state, m->textData, Output::kPage, 12 * kMegabyte);
}

void BM_DetailScene(benchmark::State& state) {
  if (const auto* m = Input(state)) RunScene(state, m->textData, 2 * kMegabyte);
}

const char* WorldMap() { return std::getenv("VUMAMAP_BENCH_WORLD"); }

void BM_WorldLoad(benchmark::State& state) {
  if (!WorldMap()) return state.SkipWithError("VUMAMAP_BENCH_WORLD names no map");
  Run(state, WorldMap(), Output::kLoad, 0);
}
void BM_WorldSvg(benchmark::State& state) {
  if (!WorldMap()) return state.SkipWithError("VUMAMAP_BENCH_WORLD names no map");
  Run(state, WorldMap(), Output::kSvg, 1 * kMegabyte);
}

void Points(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : vumabench::PointCounts()) b->Arg(n);
}

BENCHMARK(BM_DetailLoad)->Apply(Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailSvg)->Apply(Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailPng)->Apply(Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailPage)->Apply(Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailScene)->Apply(Points)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

bool AddRatios() {
  for (long long n : {1000000LL, 10000000LL}) {
    const std::string p = std::to_string(n);
    const std::string size = n == 1000000 ? "1M" : "10M";
    const std::string load = "BM_DetailLoad/" + p + "/real_time";
    const std::string svg = "BM_DetailSvg/" + p + "/real_time";
    const std::string page = "BM_DetailPage/" + p + "/real_time";
    vumabench::AddTimeRatio("SVG at its detail / load, " + size, svg, load, 1.3);
    vumabench::AddCounterRatio("SVG size / 4 MB, " + size, svg, "megabytes", "goal_megabytes", 1.0);
    vumabench::AddTimeRatio("PNG at its detail / load, " + size, "BM_DetailPng/" + p + "/real_time",
                            load, 1.5);
    vumabench::AddTimeRatio("offline page / load, " + size, page, load, 1.5);
    vumabench::AddCounterRatio("offline page size / 12 MB, " + size, page, "megabytes",
                               "goal_megabytes", 1.0);
    const std::string scene = "BM_DetailScene/" + p + "/real_time";
    vumabench::AddTimeRatio("served scene at 1400 px / load, " + size, scene, load);
    vumabench::AddCounterRatio("served scene size / 2 MB, " + size, scene, "megabytes",
                               "goal_megabytes", 1.0);
  }
  vumabench::AddTimeRatio("world SVG at its detail / load", "BM_WorldSvg/real_time",
                          "BM_WorldLoad/real_time");
  vumabench::AddCounterRatio("world SVG size / 1 MB", "BM_WorldSvg/real_time", "megabytes",
                             "goal_megabytes", 1.0);
  return true;
}

const bool kRatios = AddRatios();

}  // namespace
