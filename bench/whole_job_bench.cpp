// The whole job at one and ten million points, each step beside its baseline (see
// ratio_report.h): the text map load against the single-thread parsing limit (reading the
// file and converting every number of its point lines with from_chars), the compiled map load
// against reading the file and decoding its values into a flat array, the compiled save
// against one buffered write of the same bytes, and `render` end to end (load, view, theme,
// scene, SVG file) against the loads alone, with its peak heap against the loaded document's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/generated_map.h"
#include "bench/ratio_report.h"
#include "tests/support/allocation_meter.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/svg_writer.h"
#include "vumamap/vumamap.h"

namespace {

using vumabench::AddCounterRatio;
using vumabench::AddTimeRatio;
using vumabench::CountedBoxes;
using vumabench::GeneratedMap;
using vumabench::MapOfPoints;

const GeneratedMap* Input(benchmark::State& state, bool bLongLat = false) {
  const GeneratedMap& m = MapOfPoints(state.range(0), bLongLat);
  if (!m.ok) {
    state.SkipWithError("could not make the input files");
    return nullptr;
  }
  return &m;
}

// The whole file in `data` (whose storage is reused from one call to the next, so that the
// baselines pay no page faults), read with as few read() calls as it takes.
void ReadWhole(const std::string& path, std::string& data) {
  data.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, &data[got], data.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
  }
  ::close(fd);
}

std::string ReadWhole(const std::string& path) {
  std::string data;
  ReadWhole(path, data);
  return data;
}

// A folder for outputs, removed at exit with what the benchmarks left in it.
const std::string& OutputDir() {
  static struct Dir {
    Dir() {
      char templ[] = "/tmp/vumamap_job_out.XXXXXX";
      if (::mkdtemp(templ) != nullptr) path = templ;
    }
    ~Dir() {
      for (const char* name : {"/out.mpc", "/plain.mpc", "/out.svg"}) ::unlink((path + name).c_str());
      if (!path.empty()) ::rmdir(path.c_str());
    }
    std::string path;
  } dir;
  return dir.path;
}

void LoadMap(benchmark::State& state, const std::string& path, int bLoadFloat, long long bytes) {
  CountedBoxes boxes;
  vumabench::LoadEachIteration(state, CString(path), bLoadFloat);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The single-thread limit of a text map load: the file read whole, every line of a point
// (a line starting with a digit or '-') converted into two floats. Its memory is reused from
// one iteration to the next, which makes the limit a strict one.
void BM_ParseLimit(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (!m) return;
  std::string data;
  for (auto _ : state) {
    ReadWhole(m->textMap, data);
    const char* p = data.data();
    const char* const end = p + data.size();
    float sum = 0.0f;
    long long n = 0;
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (eol == nullptr) eol = end;
      if ((*p >= '0' && *p <= '9') || *p == '-') {
        float x = 0.0f;
        float y = 0.0f;
        const auto rx = std::from_chars(p, eol, x);
        const char* q = rx.ptr;
        while (q < eol && *q == ' ') ++q;
        std::from_chars(q, eol, y);
        sum += x + y;
        ++n;
      }
      p = eol + 1;
    }
    benchmark::DoNotOptimize(sum);
    if (n != state.range(0)) state.SkipWithError("point count differs");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * m->textBytes);
}

// CVUMAMap::Build of the map file: reading, linking, drawing levels, normalization (plain or
// projected) and the polygon check.
void BM_TextLoad(benchmark::State& state) {
  const GeneratedMap* m = Input(state, state.range(1) != 0);
  if (m) LoadMap(state, m->textMap, 0, m->textBytes);
}

// CVUMAMap::Build of the compiled map file, with the map pass (1) or without it (0, as a
// map data file loads its map).
void BM_CompiledLoad(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (m) LoadMap(state, m->compiledMap, static_cast<int>(state.range(1)), m->compiledBytes);
}

// The limit of a compiled map load: the file read whole and every 32-bit value of it decoded
// (little-endian) into one flat array, both reused from one iteration to the next.
void BM_CompiledDecodeLimit(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (!m) return;
  std::string data;
  std::vector<std::uint32_t> values;
  for (auto _ : state) {
    ReadWhole(m->compiledMap, data);
    values.resize(data.size() / 4);
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < values.size(); ++i, b += 4)
      values[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetBytesProcessed(state.iterations() * m->compiledBytes);
}

// CVUMAMap::SaveMpc of a document loaded from the compiled map with its map pass.
void BM_CompiledSave(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (!m) return;
  CountedBoxes boxes;
  CVUMAMap map;
  if (map.Build(CString(m->compiledMap), 1, 0) != 1) {
    state.SkipWithError("the map did not load");
    return;
  }
  const CVUMAString out(OutputDir() + "/out.mpc");
  for (auto _ : state) {
    if (map.SaveMpc(out) != 1) state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(state.iterations() * m->compiledBytes);
}

// The limit of a compiled save: the same bytes through the same kind of file (a new file
// made durable, then renamed into place), in one write.
void BM_OneBufferedWrite(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (!m) return;
  const std::string bytes = ReadWhole(m->compiledMap);
  const CString out(OutputDir() + "/plain.mpc");
  for (auto _ : state) {
    CFile file;
    if (!file.Open(out, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
      state.SkipWithError("could not create the file");
      break;
    }
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * m->compiledBytes);
}

// A picture's sink that writes to a file through stdio's buffer, as a host's file sink would.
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
  }

 private:
  std::FILE* m_file;
};

// One render as the host does it: the data file with its map, the view and the theme of the
// defaults, the scene and its SVG written to a file as it is made.
void RenderOnce(const std::string& data, const std::string& out, std::size_t* pDocBytes) {
  const std::size_t before = vumatest::HeapInUse();
  vuma::theme::ThematicMap map;
  map.Load(data, true, 0);
  if (pDocBytes) *pDocBytes = vumatest::HeapInUse() - before;
  vuma::theme::View view;
  view.fit = true;  // as a host that draws a picture asks
  const std::vector<CMapOb*> areas = map.ApplyView(view);
  map.ApplyTheme(vuma::theme::Theme{});
  const vuma::render::Scene scene = vuma::render::BuildScene(map, areas, vuma::theme::Style{});
  const vuma::render::PageLayout layout = vuma::render::LayoutPage(scene, vuma::theme::Page{});
  FileSink file(out);
  vuma::render::RenderSvg(scene, layout, file);
}

void BM_Render(benchmark::State& state) {
  const GeneratedMap* m = Input(state);
  if (!m) return;
  const std::string& data = state.range(1) ? m->compiledData : m->textData;
  const std::string out = OutputDir() + "/out.svg";
  CountedBoxes boxes;
  try {
    for (auto _ : state) RenderOnce(data, out, nullptr);
    // Once more, untimed, for the heap: the loaded document, and the peak of the whole job.
    std::size_t doc = 0;
    const double peak =
        static_cast<double>(vumatest::PeakHeapDuring([&] { RenderOnce(data, out, &doc); }));
    state.counters["doc_bytes"] = static_cast<double>(doc);
    state.counters["peak_bytes"] = peak;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PointArgs(benchmark::internal::Benchmark* b, std::vector<std::vector<std::int64_t>> extra) {
  for (std::int64_t n : vumabench::PointCounts()) {
    if (extra.empty()) {
      b->Args({n});
      continue;
    }
    for (const auto& e : extra) {
      std::vector<std::int64_t> args{n};
      args.insert(args.end(), e.begin(), e.end());
      b->Args(args);
    }
  }
}

BENCHMARK(BM_ParseLimit)->Apply([](auto* b) { PointArgs(b, {}); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextLoad)
    ->Apply([](auto* b) { PointArgs(b, {{0}, {1}}); })
    ->ArgNames({"points", "longlat"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CompiledLoad)
    ->Apply([](auto* b) { PointArgs(b, {{0}, {1}}); })
    ->ArgNames({"points", "loadfloat"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CompiledDecodeLimit)->Apply([](auto* b) { PointArgs(b, {}); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompiledSave)->Apply([](auto* b) { PointArgs(b, {}); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneBufferedWrite)->Apply([](auto* b) { PointArgs(b, {}); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render)
    ->Apply([](auto* b) { PointArgs(b, {{0}, {1}}); })
    ->ArgNames({"points", "compiled"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

bool AddRatios() {
  for (long long n : {1000000LL, 10000000LL}) {
    const std::string p = std::to_string(n);
    const std::string size = n == 1000000 ? "1M" : "10M";
    const std::string limit = "BM_ParseLimit/" + p + "/real_time";
    const std::string text = "BM_TextLoad/points:" + p + "/longlat:0/real_time";
    AddTimeRatio("text load / parse limit, " + size, text, limit, 1.3);
    AddTimeRatio("text load, projected / parse limit, " + size,
                 "BM_TextLoad/points:" + p + "/longlat:1/real_time", limit);
    AddTimeRatio("compiled load with map pass / read and decode, " + size,
                 "BM_CompiledLoad/points:" + p + "/loadfloat:1/real_time",
                 "BM_CompiledDecodeLimit/" + p + "/real_time", 2.0);
    AddTimeRatio("compiled save / one buffered write, " + size, "BM_CompiledSave/" + p + "/real_time",
                 "BM_OneBufferedWrite/" + p + "/real_time", 2.0);
    const std::string renderText = "BM_Render/points:" + p + "/compiled:0/real_time";
    const std::string renderCompiled = "BM_Render/points:" + p + "/compiled:1/real_time";
    AddTimeRatio("render, text map / text load, " + size, renderText, text, 1.3);
    AddTimeRatio("render, compiled map / compiled load, " + size, renderCompiled,
                 "BM_CompiledLoad/points:" + p + "/loadfloat:0/real_time", 2.0);
    AddCounterRatio("render peak heap / loaded document, text map, " + size, renderText,
                    "peak_bytes", "doc_bytes", 1.2);
    AddCounterRatio("render peak heap / loaded document, compiled map, " + size, renderCompiled,
                    "peak_bytes", "doc_bytes", 1.2);
  }
  AddTimeRatio("text load per point, 10M / 1M", "BM_TextLoad/points:10000000/longlat:0/real_time",
               "BM_TextLoad/points:1000000/longlat:0/real_time", 1.2, 10.0);
  return true;
}

const bool kRatios = AddRatios();

}  // namespace
