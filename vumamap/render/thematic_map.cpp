// ThematicMap: loading, view and theme.
#include "vumamap/render/thematic_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "vumamap/render/area_codes.h"

namespace vuma::render {

namespace {

std::string Utf8(const CString& s) { return s.ToUtf8(); }

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
    const auto b = static_cast<unsigned char>(tail[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

int LegendMethod(Method method) {
  switch (method) {
    case Method::kWidths:
      return CLegend::kMethodWidths;
    case Method::kBounds:
    case Method::kJenks:
      return CLegend::kMethodBounds;
    case Method::kCounts:
      break;
  }
  return CLegend::kMethodCounts;
}

}  // namespace

ThematicMap::ThematicMap()
    : m_map(std::make_unique<CVUMAMap>()),
      m_data(std::make_unique<CVUMAData>()),
      m_legend(std::make_unique<CLegend>()) {
  m_data->m_pMap = m_map.get();
  m_map->m_pMapData = m_data.get();
  m_map->m_pLegend = m_legend.get();
}

ThematicMap::~ThematicMap() = default;

bool ThematicMap::IsDataFile(const std::string& path) { return EndsWithNoCase(path, ".mdf"); }

void ThematicMap::Load(const std::string& path, bool quiet, int bLoadFloat) {
  m_path = path;
  if (!IsDataFile(path)) {
    if (!m_map->Build(CString(path), bLoadFloat, 1)) throw LoadError(path + ": map not loaded");
    return;
  }
  m_hasData = true;
  if (!m_data->Build(CString(path), 1, quiet ? 1 : 0)) {
    std::string reason = Utf8(m_data->GetError());
    const auto nl = reason.find('\n');
    if (nl != std::string::npos) reason.resize(nl);
    throw LoadError(path + " not loaded" + (reason.empty() ? std::string() : ": " + reason));
  }
  if (!m_map->IsBuilt())
    throw LoadError(path + ": its map " + Utf8(m_data->GetMapFile()) + " could not be loaded");
  m_map->SetAreaDataPointers(m_data.get());
}

std::vector<std::string> ThematicMap::InputFiles() const {
  std::vector<std::string> inputs = {m_path};
  const std::string loaded = Utf8(m_map->GetFileStatus().m_szFullName);
  if (!loaded.empty()) inputs.push_back(loaded);
  if (m_hasData) {
    const std::string base = Utf8(MapFileBase(m_data->GetDataDir(), m_data->GetMapFile()));
    inputs.push_back(base + ".map");
    inputs.push_back(base + ".mpc");
  }
  return inputs;
}

std::vector<CMapOb*> ThematicMap::ApplyView(const View& view) {
  if (!view.zoom.empty()) {
    const std::optional<CAreaStruct> code = ParseCodes(view.zoom);
    if (!code)
      throw SettingError("zoom codes are written like \"37\" or \"37 1\", not '" + view.zoom +
                         "'");
    CMapOb* area = nullptr;
    if (!m_map->Find(*code, area)) throw SettingError("no area has the codes " + view.zoom);
    m_map->ZoomTo(area);
  }
  int level = view.level;
  if (level < 0 && view.zoom.empty()) {
    const int deepest = DeepestLevel(m_map.get());
    level = m_hasData ? std::min(std::max(m_data->GetNumDataLevels(), 1), deepest) : deepest;
  }
  if (level >= 0) m_map->PrepareLevelDrawing(level);
  std::vector<CMapOb*> areas = AreasAtLevel(m_map->GetDrawRoot(), m_map->GetDrawLevel());
  if (areas.empty())
    throw LoadError("no area at level " + std::to_string(m_map->GetDrawLevel()) + " under '" +
                    Utf8(m_map->GetDrawRoot()->GetName()) + "'");
  return areas;
}

int ThematicMap::FindVariable(const std::string& spec, const char* what) {
  const int n = m_data->GetNumVars();
  int number = 0;
  const char* end = spec.data() + spec.size();
  const auto res = std::from_chars(spec.data(), end, number);
  if (res.ec == std::errc() && res.ptr == end) {
    if (number >= 1 && number <= n) return number - 1;
  } else {
    for (int i = 0; i < n; ++i) {
      if (CVUMAString(m_data->GetVarName(i)).CompareNoCase(CString(spec)) == 0) return i;
    }
  }
  std::string names;
  for (int i = 0; i < n; ++i) names += (i ? ", " : "") + Utf8(m_data->GetVarName(i));
  throw SettingError("no " + std::string(what) + " '" + spec + "' in the file (its variables: " +
                     names + ")");
}

void ThematicMap::ApplyTheme(const Theme& t) {
  if (!m_hasData) throw SettingError("a theme needs a map data file");
  CLegend& legend = *m_legend;
  legend.m_iNumIntervals = t.intervals;
  legend.m_iMethod = LegendMethod(t.method);
  legend.m_iScheme = t.colors.empty() ? t.scheme : CLegend::kSchemeUser;
  legend.m_bReverse = t.reverse ? 1 : 0;
  for (std::size_t i = 0; i < t.bounds.size() && i < CLegend::kMaxIntervals; ++i)
    legend.m_aIntervals[i].m_dLow = t.bounds[i];
  if (!t.colors.empty()) {
    for (std::size_t i = 0; i < t.colors.size() && i < CLegend::kMaxIntervals; ++i)
      legend.m_aIntervals[i].m_color = t.colors[i];
    legend.m_aIntervals[CLegend::kNoDataEntry].m_color = t.noDataColor;
    legend.m_bCustomSaved = 0;
  }

  CVUMAData& data = *m_data;
  data.SetVar1Selected(t.var1.empty() ? 0 : FindVariable(t.var1, "variable"));
  if (!t.var2.empty()) {
    data.SetVar2Selected(FindVariable(t.var2, "second variable"));
    data.SetCalcSelected(t.calc);
    data.PerformCalc();
  } else {
    data.SetVar2Selected(-1);
    data.SetCalcSelected(-1);
  }

  if (t.method == Method::kJenks) {
    std::vector<double> values;
    const int selected = data.GetSelected();
    for (CMapOb* area : AreasAtLevel(m_map->GetDrawRoot(), m_map->GetDrawLevel())) {
      const CAreaData* rec = area->GetAreaData();
      if (!rec) continue;
      const double v = rec->GetValue(selected);
      if (v != NO_VALUE && std::isfinite(v)) values.push_back(v);
    }
    const std::vector<double> lows = NaturalBreaks(values, t.intervals);
    if (!lows.empty()) {
      legend.m_iNumIntervals = static_cast<int>(lows.size());
      for (std::size_t i = 0; i < lows.size(); ++i) legend.m_aIntervals[i].m_dLow = lows[i];
    }
  }
  legend.UpdateData(m_map.get(), &data);
}

}  // namespace vuma::render
