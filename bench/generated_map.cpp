// The generated map and data files of the whole-job benchmarks.
#include "bench/generated_map.h"

#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "bench/bench_support.h"
#include "vumamap/document/vuma_map.h"

namespace vumabench {

namespace {

constexpr int kUnitsPerGroup = 100;

int UnitsFor(long long points) { return points >= 10000000 ? 25000 : points >= 1000000 ? 5000 : 500; }

long long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// A buffered text file written with to_chars: the ten-million-point map is 180 MB.
class Writer {
 public:
  explicit Writer(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {}
  ~Writer() {
    if (m_file) std::fclose(m_file);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool IsOpen() const { return m_file != nullptr; }
  void Put(const std::string& text) { m_buf += text; Spill(); }
  void PutFixed4(double v) {
    char tmp[40];
    const auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, 4);
    m_buf.append(tmp, r.ptr);
  }
  void PutChar(char c) {
    m_buf += c;
    Spill();
  }
  bool Close() {
    if (!m_file) return false;
    const bool bOk = std::fwrite(m_buf.data(), 1, m_buf.size(), m_file) == m_buf.size();
    const bool bClosed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return bOk && bClosed;
  }

 private:
  void Spill() {
    if (m_buf.size() < (1 << 20)) return;
    std::fwrite(m_buf.data(), 1, m_buf.size(), m_file);
    m_buf.clear();
  }
  std::FILE* m_file;
  std::string m_buf;
};

// Units on a grid of 0.05 degrees, each a ring of points around its centre.
bool WriteMap(const std::string& path, long long points, int units, bool bLongLat) {
  Writer w(path);
  if (!w.IsOpen()) return false;
  w.Put(std::string("[Map]\nVersion=Tamlo 7.0\nMapName=Benchmark\nLongLat=") +
        (bLongLat ? "Yes" : "No") + "\n\n[AreaLevels]\nName=Region\nName=District\n");
  const long long perUnit = points / units;
  const int groups = (units + kUnitsPerGroup - 1) / kUnitsPerGroup;
  for (int g = 0; g < groups; ++g) {
    w.Put("\n[GeoGroup]\nName=Region " + std::to_string(g) + "\nAreaStructure=" +
          std::to_string(g + 1) + "\n");
    for (int u = 0; u < kUnitsPerGroup && g * kUnitsPerGroup + u < units; ++u) {
      w.Put("\n[GeoUnit]\nName=District " + std::to_string(g) + "." + std::to_string(u) +
            "\nAreaStructure=" + std::to_string(g + 1) + " " + std::to_string(u + 1) +
            "\n\n[Polygon]\n");
      const double cx = -120.0 + (g % 20) * 0.5 + (u % 10) * 0.05;
      const double cy = 25.0 + (g / 20) * 0.5 + (u / 10) * 0.05;
      for (long long i = 0; i < perUnit; ++i) {
        const double t = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(perUnit);
        w.PutFixed4(cx + 0.024 * std::cos(t));
        w.PutChar(' ');
        w.PutFixed4(cy + 0.024 * std::sin(t));
        w.PutChar('\n');
      }
    }
    w.Put("\n[EndGroup]\n");
  }
  return w.Close();
}

// Three variables per unit: a count, a share with one decimal and a second count.
bool WriteData(const std::string& path, int units) {
  Writer w(path);
  if (!w.IsOpen()) return false;
  w.Put("[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=bench\nAreaLevels=2\nVariables=3\n"
        "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n\n[Data]\n"
        "Region\tDistrict\tArea Name\tPeople\tShare\tHomes\n");
  for (int k = 0; k < units; ++k) {
    const int g = k / kUnitsPerGroup;
    const int u = k % kUnitsPerGroup;
    const long long people = 1000 + (static_cast<long long>(k) * 7919) % 250000;
    w.Put(std::to_string(g + 1) + "\t" + std::to_string(u + 1) + "\t~\t" +
          std::to_string(people) + "\t" + std::to_string(k % 1000 / 10) + "." +
          std::to_string(k % 10) + "\t" + (k % 97 == 0 ? std::string("NA") : std::to_string(people / 3)) +
          "\n");
  }
  return w.Close();
}

class Store {
 public:
  ~Store() {
    for (const std::string& f : m_files) ::unlink(f.c_str());
    for (auto d = m_dirs.rbegin(); d != m_dirs.rend(); ++d) ::rmdir(d->c_str());
  }

  const GeneratedMap& Get(long long points, bool bLongLat) {
    const auto key = std::make_pair(points, bLongLat);
    auto found = m_maps.find(key);
    if (found != m_maps.end()) return found->second;
    GeneratedMap& m = m_maps[key];
    m.points = points;
    m.units = UnitsFor(points);
    char templ[] = "/tmp/vumamap_job_bench.XXXXXX";
    if (::mkdtemp(templ) == nullptr) return m;
    const std::string dir = templ;
    m_dirs.push_back(dir);
    const std::string text = dir + "/text";
    const std::string compiled = dir + "/compiled";
    if (::mkdir(text.c_str(), 0700) != 0 || ::mkdir(compiled.c_str(), 0700) != 0) return m;
    m_dirs.push_back(text);
    m_dirs.push_back(compiled);
    m.textMap = text + "/bench.map";
    m.textData = text + "/bench.mdf";
    m.compiledMap = compiled + "/bench.mpc";
    m.compiledData = compiled + "/bench.mdf";
    m_files.insert(m_files.end(), {m.textMap, m.textData, m.compiledMap, m.compiledData});
    if (!WriteMap(m.textMap, points, m.units, bLongLat) || !WriteData(m.textData, m.units) ||
        !WriteData(m.compiledData, m.units))
      return m;
    {
      CountedBoxes boxes;  // the groups have no polygon of their own: one warning
      auto map = std::make_unique<CVUMAMap>();
      if (map->Build(CString(m.textMap), 0, 0) != 1 ||
          map->SaveMpc(CVUMAString(m.compiledMap)) != 1)
        return m;
    }
    m.textBytes = FileSize(m.textMap);
    m.compiledBytes = FileSize(m.compiledMap);
    m.ok = m.textBytes > 0 && m.compiledBytes > 0;
    return m;
  }

 private:
  std::map<std::pair<long long, bool>, GeneratedMap> m_maps;
  std::vector<std::string> m_files;
  std::vector<std::string> m_dirs;
};

}  // namespace

const GeneratedMap& MapOfPoints(long long points, bool bLongLat) {
  static Store store;
  return store.Get(points, bLongLat);
}

const std::vector<std::int64_t>& PointCounts() {
  static const std::vector<std::int64_t> counts = [] {
    std::vector<std::int64_t> c{1000000};
    const char* large = std::getenv("VUMAMAP_BENCH_10M");
    if (large != nullptr && std::string(large) == "1") c.push_back(10000000);
    return c;
  }();
  return counts;
}

}  // namespace vumabench
