// The host's commands. Each loads its file through the library as a desktop viewer would
// (CVUMAData::Build for a map data file, CVUMAMap::Build for a map), then draws, prints or
// writes. Output files are written whole to a temporary file and renamed into place, and
// never over an input file.
#include "tools/commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/areas.h"
#include "tools/host_ui.h"
#include "tools/svg_map.h"
#include "vumamap/vumamap.h"

namespace vuma::cli {

namespace {

// A load or write that failed; the text is the one-line reason.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The map, its data and its legend, linked as the library expects.
struct Session {
  CVUMAMap map;
  CVUMAData data;
  CLegend legend;
  bool hasData = false;

  Session() {
    data.m_pMap = &map;
    map.m_pMapData = &data;
    map.m_pLegend = &legend;
  }
};

std::string Utf8(const CString& s) { return s.ToUtf8(); }

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    const char b = tail[i];
    if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
      return false;
  }
  return true;
}

bool IsDataFile(const std::string& path) { return EndsWithNoCase(path, ".mdf"); }

void RequireReadable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw Failure("cannot open " + path + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw Failure("cannot open " + path + ": it is a folder");
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void RefuseToOverwrite(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (!input.empty() && SameFile(output, input))
      throw Failure("refusing to write " + output + " over the input file " + input);
  }
}

// The files a load reads or may read: the file itself, the map it loaded, and for a data
// file both the map file and the compiled map file it names (either may be read next time).
std::vector<std::string> InputsOf(Session& s, const std::string& path) {
  std::vector<std::string> inputs = {path};
  const std::string loaded = Utf8(s.map.GetFileStatus().m_szFullName);
  if (!loaded.empty()) inputs.push_back(loaded);
  if (s.hasData) {
    std::string mapFile = Utf8(s.data.GetMapFile());
    std::replace(mapFile.begin(), mapFile.end(), '\\', '/');
    const bool absolute = (!mapFile.empty() && mapFile[0] == '/') ||
                          mapFile.find(':') != std::string::npos;
    const std::string base = absolute ? mapFile : Utf8(s.data.GetDataDir()) + mapFile;
    inputs.push_back(base + ".map");
    inputs.push_back(base + ".mpc");
  }
  return inputs;
}

void WriteWhole(const std::string& path, const std::string& content) {
  CFile file;
  CFileException error;
  if (!file.Open(CString(path), CFile::modeCreate | CFile::modeWrite, &error))
    throw Failure("cannot create " + path + ": " + std::strerror(error.m_lOsError));
  try {
    file.Write(content.data(), static_cast<UINT>(content.size()));
    file.Close();
  } catch (const CFileException& e) {
    throw Failure("cannot write " + path + ": " + std::strerror(e.m_lOsError));
  }
}

void Load(Session& s, const std::string& path, bool quiet, int bLoadFloat) {
  RequireReadable(path);
  if (IsDataFile(path)) {
    s.hasData = true;
    const int ok = s.data.Build(CString(path), 1, quiet ? 1 : 0);
    if (HostUi::Interrupted()) throw Failure(path + ": loading interrupted");
    if (!ok) {
      std::string reason = Utf8(s.data.GetError());
      const auto nl = reason.find('\n');
      if (nl != std::string::npos) reason.resize(nl);
      throw Failure(path + " not loaded" + (reason.empty() ? std::string() : ": " + reason));
    }
    if (!s.map.IsBuilt()) throw Failure(path + ": its map " + Utf8(s.data.GetMapFile()) +
                                        " could not be loaded");
    s.map.SetAreaDataPointers(&s.data);
    return;
  }
  if (!s.map.Build(CString(path), bLoadFloat, 1)) throw Failure(path + ": map not loaded");
}

int FindVariable(CVUMAData& data, const std::string& spec, const char* option) {
  const int n = data.GetNumVars();
  int number = 0;
  const char* end = spec.data() + spec.size();
  const auto res = std::from_chars(spec.data(), end, number);
  if (res.ec == std::errc() && res.ptr == end) {
    if (number >= 1 && number <= n) return number - 1;
  } else {
    for (int i = 0; i < n; ++i) {
      if (CVUMAString(data.GetVarName(i)).CompareNoCase(CString(spec)) == 0) return i;
    }
  }
  std::string names;
  for (int i = 0; i < n; ++i) names += (i ? ", " : "") + Utf8(data.GetVarName(i));
  throw UsageError(std::string(option) + " '" + spec + "' is not a variable of the file (" +
                   names + ")");
}

// Sets the draw root and level and returns the areas drawn.
std::vector<CMapOb*> ApplyView(Session& s, const ViewOptions& view) {
  if (!view.zoom.empty()) {
    CAreaStruct code;
    if (!ParseCodes(view.zoom, code))
      throw UsageError("--zoom wants area codes such as \"37\" or \"37 1\", not '" + view.zoom +
                       "'");
    CMapOb* area = nullptr;
    if (!s.map.Find(code, area)) throw Failure("no area has the codes " + view.zoom);
    s.map.ZoomTo(area);
  }
  int level = view.level;
  if (level < 0 && view.zoom.empty()) {
    const int deepest = DeepestLevel(&s.map);
    level = s.hasData ? std::min(std::max(s.data.GetNumDataLevels(), 1), deepest) : deepest;
  }
  if (level >= 0) s.map.PrepareLevelDrawing(level);
  std::vector<CMapOb*> areas = AreasAtLevel(s.map.GetDrawRoot(), s.map.GetDrawLevel());
  if (areas.empty())
    throw Failure("no area at level " + std::to_string(s.map.GetDrawLevel()) + " under '" +
                  Utf8(s.map.GetDrawRoot()->GetName()) + "'");
  return areas;
}

void ApplyTheme(Session& s, const ThemeOptions& t, const std::vector<CMapOb*>& areas) {
  CLegend& legend = s.legend;
  legend.m_iNumIntervals = t.intervals;
  legend.m_iMethod = t.method == Method::kWidths ? 1 : t.method == Method::kBounds ? 2 : 0;
  legend.m_iScheme = t.colors.empty() ? t.scheme : 6;
  legend.m_bReverse = t.reverse ? 1 : 0;
  for (std::size_t i = 0; i < t.bounds.size(); ++i) legend.m_aIntervals[i].m_dLow = t.bounds[i];
  if (!t.colors.empty()) {
    for (std::size_t i = 0; i < t.colors.size(); ++i) legend.m_aIntervals[i].m_color = t.colors[i];
    legend.m_aIntervals[CLegend::kNoDataEntry].m_color = t.noDataColor;
    legend.m_bCustomSaved = 0;
  }

  CVUMAData& data = s.data;
  data.SetVar1Selected(t.var1.empty() ? 0 : FindVariable(data, t.var1, "--var"));
  if (!t.var2.empty()) {
    data.SetVar2Selected(FindVariable(data, t.var2, "--var2"));
    data.SetCalcSelected(t.calc);
    data.PerformCalc();
  }

  if (t.method == Method::kJenks) {
    std::vector<double> values;
    const int selected = data.GetSelected();
    for (CMapOb* area : areas) {
      const CAreaData* rec = area->GetAreaData();
      if (!rec) continue;
      const double v = rec->GetValue(selected);
      if (v != NO_VALUE && std::isfinite(v)) values.push_back(v);
    }
    const std::vector<double> lows = NaturalBreaks(values, t.intervals);
    if (!lows.empty()) {
      legend.m_iNumIntervals = static_cast<int>(lows.size());
      for (std::size_t i = 0; i < lows.size(); ++i) legend.m_aIntervals[i].m_dLow = lows[i];
      legend.m_iMethod = 2;
    }
  }
  legend.UpdateData(&s.map, &data);
}

// The shortest text that reads back as the same value.
template <class T>
std::string Number(T v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

int Render(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  Load(s, path, o.quiet, 0);
  RefuseToOverwrite(o.output, InputsOf(s, path));
  const std::vector<CMapOb*> areas = ApplyView(s, o.view);

  SvgScene scene;
  scene.width = o.width;
  if (s.hasData) {
    ApplyTheme(s, o.theme, areas);
    scene.title = Utf8(s.map.GenerateTitle());
    scene.outline = s.map.GetOutlineColor(&s.legend);
    scene.legendTitle = Utf8(s.legend.m_csTitle);
    for (int i = 0; i < s.legend.m_iNumIntervals; ++i) {
      const CLegendInterval& e = s.legend.m_aIntervals[i];
      scene.legend.push_back({e.m_color, Utf8(e.m_csRange), e.m_iCount});
    }
    if (s.legend.IsMissingData()) {
      const CLegendInterval& e = s.legend.m_aIntervals[CLegend::kNoDataEntry];
      scene.legend.push_back({e.m_color, Utf8(e.m_csRange), e.m_iCount});
    }
  } else {
    scene.title = Utf8(s.map.GetName());
    scene.outline = 0x000000;
  }
  for (CMapOb* area : areas) {
    SvgArea a;
    a.rings = RingsOf(area);
    a.tooltip = Utf8(area->GetName()) + " (" + CodesText(area->GetArea()) + ")";
    if (s.hasData) {
      a.tooltip += ": " + Utf8(s.map.GetDataStr(area));
      a.filled = true;
      a.fill = area->GetColor();
    }
    scene.areas.push_back(std::move(a));
  }
  WriteWhole(o.output, RenderSvg(scene));
  std::printf("%s\n", o.output.c_str());
  return 0;
}

int Legend(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  if (!IsDataFile(path)) throw UsageError("legend wants a map data file (.mdf)");
  Load(s, path, o.quiet, 0);
  const std::vector<CMapOb*> areas = ApplyView(s, o.view);
  ApplyTheme(s, o.theme, areas);
  std::printf("range\tlow\thigh\tcount\tcolor\n");
  for (int i = 0; i < s.legend.m_iNumIntervals; ++i) {
    const CLegendInterval& e = s.legend.m_aIntervals[i];
    std::printf("%s\t%s\t%s\t%d\t%s\n", Utf8(e.m_csRange).c_str(), Number(e.m_dLow).c_str(),
                Number(e.m_dHigh).c_str(), e.m_iCount, ColorHex(e.m_color).c_str());
  }
  if (s.legend.IsMissingData()) {
    const CLegendInterval& e = s.legend.m_aIntervals[CLegend::kNoDataEntry];
    std::printf("%s\t\t\t%d\t%s\n", Utf8(e.m_csRange).c_str(), e.m_iCount,
                ColorHex(e.m_color).c_str());
  }
  return 0;
}

struct TreeFacts {
  std::map<int, int> areasPerDepth;
  int polygons = 0;
  int holes = 0;
  long long points = 0;
  long long mapPoints = 0;
  // Map coordinates are floats: kept and shown as floats.
  float minX = std::numeric_limits<float>::infinity();
  float maxX = -std::numeric_limits<float>::infinity();
  float minY = std::numeric_limits<float>::infinity();
  float maxY = -std::numeric_limits<float>::infinity();
  long long dMinX = std::numeric_limits<long long>::max();
  long long dMaxX = std::numeric_limits<long long>::min();
  long long dMinY = std::numeric_limits<long long>::max();
  long long dMaxY = std::numeric_limits<long long>::min();
};

void Gather(const CMapOb* area, TreeFacts& f, bool root) {
  if (!root) ++f.areasPerDepth[area->GetLevel()];
  for (int i = 0; i < area->GetNumPolygons(); ++i) {
    const CPolygon* p = area->GetPoly(i);
    ++f.polygons;
    if (p->IsHole()) ++f.holes;
    f.points += p->GetSize();
    f.mapPoints += p->GetSizeF();
    for (int k = 0; k < p->GetSizeF(); ++k) {
      const tagVUMAPOINTF pt = p->GetPointF(k);
      f.minX = std::min(f.minX, pt.x);
      f.maxX = std::max(f.maxX, pt.x);
      f.minY = std::min(f.minY, pt.y);
      f.maxY = std::max(f.maxY, pt.y);
    }
    for (int k = 0; k < p->GetSize(); ++k) {
      const CPoint& pt = p->GetPoint(k);
      f.dMinX = std::min<long long>(f.dMinX, pt.x);
      f.dMaxX = std::max<long long>(f.dMaxX, pt.x);
      f.dMinY = std::min<long long>(f.dMinY, pt.y);
      f.dMaxY = std::max<long long>(f.dMaxY, pt.y);
    }
  }
  for (int i = 0; i < area->GetNumChildren(); ++i) Gather(area->GetChild(i), f, false);
}

void CountUnmatched(CMapOb& map, CVUMAData& data, int& unmatched) {
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    CMapOb* found = nullptr;
    if (!map.Find(data.GetAreaData(i).GetArea(), found)) ++unmatched;
  }
}

int Info(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  Load(s, path, o.quiet, 1);
  CVUMAMap& map = s.map;
  TreeFacts f;
  Gather(&map, f, true);

  std::printf("file\t%s\n", path.c_str());
  if (s.hasData)
    std::printf("map file\t%s (%s)\n", Utf8(s.data.GetMapFile()).c_str(),
                s.data.IsTextMapUsed() ? "map file" : "compiled map file");
  std::printf("map\t%s\n", Utf8(map.GetName()).c_str());
  std::printf("longitude and latitude\t%s\n", map.IsLongLat() ? "yes" : "no");
  for (int i = 0; i < map.GetNumMapLevels(); ++i)
    std::printf("level %d\t%s\n", i, Utf8(map.GetLevelName(i)).c_str());
  for (const auto& [depth, count] : f.areasPerDepth)
    std::printf("areas at depth %d\t%d\n", depth, count);
  std::printf("polygons\t%d (%d holes)\n", f.polygons, f.holes);
  std::printf("points\t%lld\n", f.points);
  if (f.mapPoints > 0)
    std::printf("map bounds\tx %s to %s, y %s to %s\n", Number(f.minX).c_str(),
                Number(f.maxX).c_str(), Number(f.minY).c_str(), Number(f.maxY).c_str());
  else if (!s.hasData)
    std::printf("map bounds\tnot loaded (compiled map file without map coordinates)\n");
  if (f.points > 0)
    std::printf("drawing bounds\tx %lld to %lld, y %lld to %lld\n", f.dMinX, f.dMaxX, f.dMinY,
                f.dMaxY);
  if (s.hasData) {
    CVUMAData& data = s.data;
    std::printf("variables\t%d\n", data.GetNumVars());
    for (int v = 0; v < data.GetNumVars(); ++v) {
      int missing = 0;
      for (int r = 0; r < data.GetNumAreas(); ++r) {
        if (data.GetAreaData(r).GetValue(v) == NO_VALUE) ++missing;
      }
      std::printf("variable %d\t%s\tdecimals %d\tmissing %d\n", v + 1,
                  Utf8(data.GetVarName(v)).c_str(), data.GetVarDecs(v), missing);
    }
    int unmatched = 0;
    CountUnmatched(map, data, unmatched);
    std::printf("records\t%d\n", data.GetNumAreas());
    std::printf("records without an area\t%d\n", unmatched);
  }
  return 0;
}

std::string CompiledPathFor(const std::string& input) {
  if (EndsWithNoCase(input, ".map")) return input.substr(0, input.size() - 4) + ".mpc";
  return input + ".mpc";
}

int Compile(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  if (IsDataFile(path)) throw UsageError("compile wants a map file, not a map data file");
  const std::string output = o.output.empty() ? CompiledPathFor(path) : o.output;
  RequireReadable(path);
  RefuseToOverwrite(output, {path});
  Load(s, path, o.quiet, 1);
  if (!s.map.SaveMpc(CVUMAString(CString(output)))) throw Failure("cannot write " + output);
  std::printf("%s\n", output.c_str());
  return 0;
}

int Tree(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  if (IsDataFile(path)) throw UsageError("tree wants a map file, not a map data file");
  RequireReadable(path);
  RefuseToOverwrite(o.output, {path});
  Load(s, path, o.quiet, 0);
  if (!s.map.WriteTreeFile(CVUMAString(CString(o.output)), CVUMAString(CString(o.baseUrl))))
    throw Failure("cannot write " + o.output);
  std::printf("%s\n", o.output.c_str());
  return 0;
}

bool InsideArea(const CMapOb* area, const CPoint& pt) {
  bool inOuter = false;
  for (const CPolygon* ring : RingsOf(area)) {
    if (!ring->HitTest(pt, 0.0f)) continue;
    if (ring->IsHole()) return false;
    inOuter = true;
  }
  return inOuter;
}

int Hit(const Options& o) {
  Session s;
  const std::string& path = o.files[0];
  Load(s, path, o.quiet, 0);
  const std::vector<CMapOb*> areas = ApplyView(s, o.view);
  const CPoint pt(std::stoi(o.files[1]), std::stoi(o.files[2]));
  int found = 0;
  for (CMapOb* area : areas) {
    if (!InsideArea(area, pt)) continue;
    ++found;
    std::printf("%s\t%s", CodesText(area->GetArea()).c_str(), Utf8(area->GetName()).c_str());
    if (s.hasData) std::printf("\t%s", Utf8(s.map.GetDataStr(area)).c_str());
    std::printf("\n");
  }
  if (!found) std::printf("no area at %d %d\n", static_cast<int>(pt.x), static_cast<int>(pt.y));
  return 0;
}

// A compiled map file that ends early or is damaged leaves the load by an exception; for a
// data file it is the compiled map file beside it, which the data file prefers when newer.
void ReportDamagedCompiledMap(const std::string& path) {
  if (IsDataFile(path))
    std::fprintf(stderr,
                 "vumamap: %s: the compiled map file it names is damaged or short; remove it "
                 "to load the map file\n",
                 path.c_str());
  else
    std::fprintf(stderr, "vumamap: %s: damaged or short compiled map file\n", path.c_str());
}

}  // namespace

int RunCommand(const Options& o) {
  const HostUi ui(o.quiet);
  try {
    if (o.command == "render") return Render(o);
    if (o.command == "legend") return Legend(o);
    if (o.command == "info") return Info(o);
    if (o.command == "compile") return Compile(o);
    if (o.command == "tree") return Tree(o);
    if (o.command == "hit") return Hit(o);
    throw UsageError("unknown command '" + o.command + "'");
  } catch (const Failure& e) {
    std::fprintf(stderr, "vumamap: %s\n", e.what());
  } catch (const CArchiveException&) {
    ReportDamagedCompiledMap(o.files[0]);
  } catch (const COleException&) {
    ReportDamagedCompiledMap(o.files[0]);
  } catch (const CFileException& e) {
    std::fprintf(stderr, "vumamap: %s: %s\n", o.files[0].c_str(),
                 e.m_lOsError ? std::strerror(e.m_lOsError) : e.what());
  } catch (const CInvalidArgException& e) {
    std::fprintf(stderr, "vumamap: %s: %s\n", o.files[0].c_str(), e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vumamap: %s: out of memory\n", o.files[0].c_str());
  }
  return 1;
}

}  // namespace vuma::cli
