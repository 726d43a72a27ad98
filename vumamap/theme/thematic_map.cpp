// ThematicMap: loading, view and theme.
#include "vumamap/theme/thematic_map.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/area_finder.h"
#include "vumamap/theme/centered_breaks.h"
#include "vumamap/theme/map_projection.h"
#include "vumamap/theme/message_text.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/palettes.h"

namespace vuma::theme {

namespace {

// The frame every view of the map starts from: the load's, or for a longitude-and-latitude map
// whose areas lie closer together across the 180th meridian, that map unwrapped there and
// projected around its unwrapped middle, its points filling the frame.
DrawingFrame WholeMapFrame(CVUMAMap& map) {
  const float cut =
      map.IsLongLat() ? AntimeridianCut(map) : -std::numeric_limits<float>::infinity();
  if (!std::isfinite(cut)) return FrameOfRect(map.GetBoundRectF(), map.IsLongLat());
  return FitFrame(FrameAround(map, 1, cut), map);  // the points, not the outline, fill it
}

// Every node of root's subtree, root first.
std::vector<const CMapOb*> AreasUnder(const CMapOb* root) {
  std::vector<const CMapOb*> nodes{root};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (int c = 0; c < nodes[i]->GetNumChildren(); ++c) {
      if (const CMapOb* child = nodes[i]->GetChild(c)) nodes.push_back(child);
    }
  }
  return nodes;
}

std::string Utf8(const CString& s) { return s.ToUtf8(); }

// Why a file the load needed cannot be opened, as ": it is a folder", ": not a regular file"
// or ": " and the system's reason; empty when nothing plain is wrong with it.
std::string WhyUnreadable(const std::string& path) {
  CFile file;
  CFileException error;
  if (file.Open(CString(path), CFile::modeRead, &error)) return std::string();
  return ": " + (error.m_lOsError == EISDIR ? std::string("it is a folder") : error.Reason());
}

// ": " and the message that ended the load on one line, as the library recorded it; empty
// when it recorded none, or only that the map was not loaded, which the caller says already.
std::string RecordedReason() {
  const MessageRecord& failure = LastFailure();
  if (!failure || failure.id == IDS_MAP_NOT_LOADED) return std::string();
  return ": " + OneLine(CString(failure.text));
}

// Why a compiled map file could not be read, for the file the load was given: for a data
// file it is the compiled map file beside it, which the data file prefers when newer.
std::string DamagedCompiledMap(const std::string& path) {
  if (ThematicMap::IsDataFile(path))
    return path + ": the compiled map file it names is damaged or short; remove it to load "
                  "the map file";
  return path + ": damaged or short compiled map file";
}

// The levels of the areas under `area` (itself included) whose value at `selected` is present.
void LevelsWithValues(const CMapOb* area, int selected, std::set<int>& levels) {
  const CAreaData* rec = area->GetAreaData();
  if (rec != nullptr && selected < rec->GetNumValues() && rec->GetValue(selected) != NO_VALUE)
    levels.insert(area->GetLevel());
  for (int i = 0; i < area->GetNumChildren(); ++i)
    LevelsWithValues(area->GetChild(i), selected, levels);
}

// The present values of the areas drawn, unsorted.
std::vector<double> PresentValues(CVUMAMap& map, int selected) {
  std::vector<double> values;
  for (CMapOb* area : AreasAtLevel(map.GetDrawRoot(), map.GetDrawLevel())) {
    const CAreaData* rec = area->GetAreaData();
    if (!rec) continue;
    const double v = rec->GetValue(selected);
    if (v != NO_VALUE && std::isfinite(v)) values.push_back(v);
  }
  return values;
}

// What a centre made of the values: how many of the classes below `lows` hold one, and how
// many values lie on each side.
ThemeFacts CenteredFacts(const std::vector<double>& values, const std::vector<double>& lows,
                         double center) {
  ThemeFacts facts;
  facts.center = center;
  std::set<std::size_t> held;
  for (const double v : values) {
    const auto above = std::upper_bound(lows.begin(), lows.end(), v);
    if (above != lows.begin()) held.insert(static_cast<std::size_t>(above - lows.begin()) - 1);
    facts.belowCenter += v < center;
    facts.aboveCenter += v > center;
  }
  facts.centeredClasses = static_cast<int>(held.size());
  return facts;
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

bool ThematicMap::IsDataFile(const std::string& path) { return HasExtension(path, ".mdf"); }

void ThematicMap::Load(const std::string& path, bool quiet, int bLoadFloat) {
  // The library's exceptions end here: a host tells failures apart by the error root's kind.
  try {
    LoadFiles(path, quiet, bLoadFloat);
  } catch (const CArchiveException&) {
    throw LoadError(DamagedCompiledMap(path));
  } catch (const COleException&) {
    throw LoadError(DamagedCompiledMap(path));
  } catch (const CFileException& e) {
    throw LoadError(path + ": " + e.Reason());
  } catch (const CMemoryException&) {
    throw Error(ErrorKind::kOutOfMemory, path + ": out of memory");
  }
}

void ThematicMap::LoadFiles(const std::string& path, bool quiet, int bLoadFloat) {
  m_path = path;
  if (!IsDataFile(path)) {
    if (!m_map->Build(CString(path), bLoadFloat, 1)) {
      const std::string why = WhyUnreadable(path);
      throw LoadError(path + ": map not loaded" + (why.empty() ? RecordedReason() : why));
    }
    LoadSideFiles(path);
    LoadedFrame();
    return;
  }
  m_hasData = true;
  const bool loaded = m_data->Build(CString(path), 1, quiet ? 1 : 0) != 0;
  const MessageRecord& failure = LastFailure();
  // Made only where it is said: a MapFile value may be as long as the file.
  const auto base = [this] {
    return Utf8(MapFileBase(m_data->GetDataDir(), m_data->GetMapFile()));
  };
  if (!loaded && failure.id == IDS_CANT_FIND_MAP) {
    // A path longer than the system takes was not looked for.
    const bool bLooked = m_data->GetMapFile().GetLength() < PATH_MAX &&
                         base().size() + std::char_traits<char>::length(".mpc") < PATH_MAX;
    throw LoadError(path + " not loaded: " + OneLine(CString(failure.text)) +
                    (bLooked ? " (looked for " + base() + ".mpc and " + base() + ".map)" : ""));
  }
  // A map that was found but not read: the data reader goes on without it, or stops with
  // the map reader's reason recorded.
  if (!m_map->IsBuilt() && !m_data->GetMapFile().IsEmpty()) {
    const std::string chosen = base() + (m_data->IsTextMapUsed() ? ".map" : ".mpc");
    const std::string why = WhyUnreadable(chosen);
    throw LoadError(path + ": its map " + chosen + " could not be loaded" +
                    (why.empty() ? RecordedReason() : why));
  }
  if (!loaded) throw LoadError(path + " not loaded" + RecordedReason());
  if (!m_map->IsBuilt()) throw LoadError(path + ": it names no map (no MapFile line)");
  m_map->SetAreaDataPointers(m_data.get());
  LoadSideFiles(Utf8(MapFileBase(m_data->GetDataDir(), m_data->GetMapFile())) + ".map");
  std::string error;
  if (!m_categories.Read(CategoryTable::PathBeside(path), error)) throw LoadError(error);
  LoadedFrame();
}

void ThematicMap::LoadSideFiles(const std::string& mapPath) {
  std::string error;
  if (!m_identifiers.Read(IdentifierTable::PathBeside(mapPath), error)) throw LoadError(error);
  const std::string crsPath = CrsFilePath(mapPath);
  TakeSystem(m_map->IsLongLat() ? std::string() : ReadCrsFile(crsPath), crsPath);
}

void ThematicMap::TakeSystem(const std::string& definition, const std::string& where) {
  m_mapSystem.reset();
  m_unreadSystem.clear();
  if (definition.empty()) return;
  if (!ProjectionAvailable()) {
    m_unreadSystem = where;
    return;
  }
  try {
    m_mapSystem = std::make_unique<MapProjection>(definition);
  } catch (const SettingError& e) {
    throw LoadError(where + ": " + e.what());
  }
}

std::string ThematicMap::Identifier(const CMapOb& area) const {
  return IdentifierText(m_identifiers, area.GetArea());
}

void ThematicMap::LoadMapCoordinates() {
  if (!m_hasData || m_map->HasFloatCoords()) return;
  const CVUMAString base = MapFileBase(m_data->GetDataDir(), m_data->GetMapFile());
  auto map = std::make_unique<CVUMAMap>();
  for (const wchar_t* extension : {L".mpc", L".map"}) {
    const CVUMAString path = base + extension;
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || !MayOpenMapFile(path)) continue;
    map = std::make_unique<CVUMAMap>();
    if (map->Build(path, 1, 1) && map->HasFloatCoords()) break;
  }
  if (!map->HasFloatCoords())
    throw LoadError(m_path + ": its map " + Utf8(base) + ".mpc or .map gives no map coordinates");
  map->SetBuilt(1);
  // The data file read onto a map that is loaded names it and loads nothing.
  auto data = std::make_unique<CVUMAData>();
  data->m_pMap = map.get();
  map->m_pMapData = data.get();
  map->m_pLegend = m_legend.get();
  if (!data->Build(CString(m_path), 1, 1))
    throw LoadError(m_path + " not loaded again" + RecordedReason());
  map->SetAreaDataPointers(data.get());
  m_map = std::move(map);
  m_data = std::move(data);
  m_areaFrames.clear();
  LoadedFrame();
}

void ThematicMap::Adopt(std::unique_ptr<CVUMAMap> map, std::unique_ptr<CVUMAData> data,
                        const std::string& path, IdentifierTable identifiers,
                        const std::string& system) {
  m_identifiers = std::move(identifiers);
  m_hasData = data != nullptr;
  m_map = std::move(map);
  m_data = m_hasData ? std::move(data) : std::make_unique<CVUMAData>();
  m_data->m_pMap = m_map.get();
  m_map->m_pMapData = m_data.get();
  m_map->m_pLegend = m_legend.get();
  if (m_hasData) m_map->SetAreaDataPointers(m_data.get());
  m_path = path;
  TakeSystem(m_map->IsLongLat() ? std::string() : system, path);
  m_areaFrames.clear();
  LoadedFrame();
}

void ThematicMap::LoadedFrame() {
  // The load normalized in the frame of the whole map, the draw root then.
  m_frame.reset();
  m_whole.reset();
  m_renormalized = false;
  if (!m_map->HasFloatCoords()) return;
  m_frame = FrameOfRect(m_map->GetBoundRectF(), m_map->IsLongLat());
  m_whole = WholeMapFrame(*m_map);
  if (!std::isfinite(m_whole->wrapBelow)) return;
  // Across the 180th meridian the load's central meridian lies on the far side of the globe,
  // which turns and shrinks the map: every view starts from the whole map unwrapped instead.
  Renormalize(*m_map, *m_whole);
  m_frame = m_whole;
}

std::string ThematicMap::WithoutMapCoordinates(const std::string& need) const {
  std::string file = Utf8(m_map->GetFileStatus().m_szFullName);
  if (file.empty()) file = m_path;
  return need + " needs the map's coordinates; the compiled map file " + file +
         " was loaded without them";
}

void ThematicMap::FitView(const CMapOb& root, const std::vector<CMapOb*>& areas,
                          const View& view) {
  m_areaFrames.clear();
  if (!m_map->HasFloatCoords()) {
    if (view.refit) throw LoadError(WithoutMapCoordinates("re-projecting the zoomed area"));
    return;  // the compiled drawing coordinates are all there is
  }
  const int longLat = m_map->IsLongLat();
  const DrawingFrame& whole = *m_whole;
  m_insetBoxes.clear();
  if (&root == m_map.get() && !view.refit && !m_insets.empty()) {
    PlaceInsets(whole);
    return;
  }
  if (!view.fit && !view.refit) {
    if (m_renormalized) Renormalize(*m_map, whole);
    m_frame = whole;
    m_renormalized = false;
    return;
  }
  const float cut = longLat ? AntimeridianCut(root) : -std::numeric_limits<float>::infinity();
  DrawingFrame frame = whole;
  bool again = true;
  if (&root == m_map.get() && !view.refit) {
    again = m_renormalized;  // the whole map as it was loaded, unless a view changed it
  } else if (view.refit || std::isfinite(cut)) {
    // Across the 180th meridian the whole map's central meridian, taken over the longitudes
    // as they were, lies on the far side of the globe: the area is projected around its own.
    frame = FrameAround(root, longLat, cut);
  } else {
    frame = FitFrame(whole, root);
  }
  if (again) Renormalize(*m_map, frame);
  m_frame = frame;
  m_renormalized = again;
  if (!longLat || std::isfinite(frame.wrapBelow)) return;
  // In a view that unwraps nothing, an area that crosses the 180th meridian on its own (Fiji,
  // Russia, the United States in a world map) is drawn unwrapped, whole at the edge of the
  // map, its larger part where the map has it.
  for (CMapOb* area : areas) {
    const float own = AntimeridianCut(*area);
    if (!std::isfinite(own)) continue;
    const DrawingFrame unwrapped = UnwrapSmallerPart(frame, *area, own);
    Renormalize(*area, unwrapped);
    m_areaFrames.emplace(area, unwrapped);
    m_renormalized = true;
  }
}

void ThematicMap::SetInsets(std::vector<Inset> insets) {
  m_insets = std::move(insets);
  InsetAreas();  // says now which name finds no area
}

std::vector<std::vector<CMapOb*>> ThematicMap::InsetAreas() {
  std::vector<std::vector<CMapOb*>> found;
  for (const Inset& inset : m_insets) {
    std::vector<CMapOb*> areas;
    for (const std::string& name : inset.areas) {
      try {
        areas.push_back(FindArea(*m_map, m_identifiers, name));
      } catch (const SettingError&) {
        if (!inset.optional) throw;
      }
    }
    found.push_back(std::move(areas));
  }
  return found;
}

void ThematicMap::PlaceInsets(const DrawingFrame& whole) {
  const std::vector<std::vector<CMapOb*>> insets = InsetAreas();
  std::set<const CMapOb*> moved;
  for (const auto& areas : insets) moved.insert(areas.begin(), areas.end());
  double width = 0;
  double height = 0;
  const DrawingFrame rest = internal::FitOutside(whole, *m_map, moved, width, height);
  Renormalize(*m_map, rest);
  m_frame = rest;
  m_renormalized = true;
  for (std::size_t i = 0; i < insets.size(); ++i) {
    if (insets[i].empty()) continue;
    const Inset& inset = m_insets[i];
    const auto left = static_cast<LONG>(inset.x * width);
    const auto top = static_cast<LONG>(-inset.y * height);
    const auto right = static_cast<LONG>((inset.x + inset.width) * width);
    // The areas kept clear of the frame around them.
    const LONG pad = std::max<LONG>(1, (right - left) / 30);
    CRect box(left + pad, top - pad, right - pad, top - pad);
    const DrawingFrame own = internal::FrameIntoBox(insets[i], m_map->IsLongLat(), box);
    for (CMapOb* area : insets[i]) {
      Renormalize(*area, own);
      for (const CMapOb* node : AreasUnder(area)) m_areaFrames[node] = own;
    }
    m_insetBoxes.emplace_back(left, top, right, box.bottom - pad);
  }
}

void ThematicMap::Project(const std::string& crs) {
  auto projection = std::make_unique<MapProjection>(crs);
  LoadMapCoordinates();
  if (!m_map->HasFloatCoords()) throw LoadError(WithoutMapCoordinates("projecting the map"));
  if (!m_map->IsLongLat())
    throw SettingError("projecting the map needs longitudes and latitudes; the map's "
                       "coordinates are projected already (LongLat=No)");
  ProjectMap(*m_map, *projection);
  m_projection = std::move(projection);
  m_areaFrames.clear();
  LoadedFrame();
  Renormalize(*m_map, *m_whole);  // the load's drawing points are of the map unprojected
}

const MapProjection* ThematicMap::PointSystem(const std::string& need) const {
  if (!m_frame) throw LoadError(WithoutMapCoordinates(need));
  // A map projected at render time, or one whose import kept its coordinate system, takes
  // longitude and latitude through the projection; a map of unknown coordinates cannot.
  const MapProjection* projection = m_projection ? m_projection.get() : m_mapSystem.get();
  if (projection == nullptr && !m_unreadSystem.empty())
    throw LoadError(ProjectionMissing(need + " on a map in the coordinate system of " +
                                      m_unreadSystem));
  if (projection == nullptr && !m_map->IsLongLat())
    throw LoadError("the map is not in longitude and latitude and its coordinate system is "
                       "unknown (no " + CrsFilePath(Utf8(m_map->GetFileStatus().m_szFullName)) +
                       "), so " + need + " is not possible on it");
  return projection;
}

std::optional<LonLat> ThematicMap::ToLonLat(double x, double y) const {
  const MapProjection* projection = PointSystem("finding a longitude and latitude");
  const std::optional<LonLat> p = FromDrawing(*m_frame, x, y);
  if (!p || projection == nullptr) return p;
  return projection->Unproject(p->x, p->y);
}

CPoint ThematicMap::ToDrawingPoint(double x, double y, const CMapOb* area) const {
  const MapProjection* projection = PointSystem("placing a point by longitude and latitude");
  if (projection != nullptr) {
    const std::optional<LonLat> p = projection->Project(x, y);
    if (!p) throw SettingError("the projection gives no point for that longitude and latitude");
    x = p->x;
    y = p->y;
  }
  const auto own = m_areaFrames.find(area);
  const DrawingFrame& frame = own != m_areaFrames.end() ? own->second : *m_frame;
  return ToDrawing(frame, static_cast<float>(x), static_cast<float>(y));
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
  if (view.refit || view.mapCoordinates || !m_insets.empty()) LoadMapCoordinates();
  // A view is applied whole: an earlier one's zoom root must not stay behind.
  if (view.zoom.empty()) {
    m_map->ZoomTo(m_map.get());
  } else {
    m_map->ZoomTo(FindArea(*m_map, m_identifiers, view.zoom));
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
  FitView(*m_map->GetDrawRoot(), areas, view);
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

std::string ShownName(CVUMAMap& map, CVUMAData& data, bool withUnit) {
  const std::string first = Utf8(data.GetVarName(data.GetVar1Selected()));
  const int calc = data.GetCalcSelected();
  if (calc < 0) return first;
  const char* joint = (calc == 0 || calc == 3) ? " - " : " / ";
  const bool percent = calc == 0 || calc == 1;
  return first + joint + Utf8(data.GetVarName(data.GetVar2Selected())) + " (" +
         Utf8(map.GetCalcName(calc)) + (withUnit && percent ? ", %" : "") + ")";
}

void CheckBreaks(const std::vector<double>& breaks, int intervals) {
  if (static_cast<int>(breaks.size()) != intervals - 1)
    throw SettingError(std::to_string(intervals) + " intervals need " +
                       std::to_string(intervals - 1) + (intervals == 2 ? " break" : " breaks") +
                       " between them, not " + std::to_string(breaks.size()));
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    if (!std::isfinite(breaks[i])) throw SettingError("a break must be a finite number");
    if (i > 0 && !(breaks[i - 1] < breaks[i]))
      throw SettingError("breaks must increase, but " + ShortestText(breaks[i]) + " follows " +
                         ShortestText(breaks[i - 1]));
  }
}

ThemeFacts ThematicMap::ApplyTheme(const Theme& t) {
  if (!m_hasData) throw SettingError("a theme needs a map data file");
  const ClassMethod& method = MethodNamed(t.method);
  if (method.userBreaks) CheckBreaks(t.breaks, t.intervals);
  const PaletteInfo* palette = nullptr;
  if (!t.palette.empty()) {
    palette = FindPalette(t.palette);
    if (!palette) throw SettingError("no palette named '" + t.palette + "'");
    if (!t.colors.empty())
      throw SettingError("a palette and colours of your own exclude each other");
  }
  if (t.center) {
    if (!palette || palette->kind != PaletteKind::kDiverging)
      throw SettingError("a centre needs a diverging palette");
    if (!method.fitsCenter)
      throw SettingError("a centre does not go with the " + std::string(method.name) + " method");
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
  const int selected = data.GetSelected();
  // The legend classifies by its own counts and widths; the other methods place its bounds.
  const bool ownMethod = method.legendMethod != CLegend::kMethodBounds && !t.center;
  std::vector<double> values;
  if (!ownMethod) {
    values = PresentValues(*m_map, selected);
    std::sort(values.begin(), values.end());
  }

  CLegend& legend = *m_legend;
  legend.m_iNumIntervals = t.intervals;
  legend.m_iMethod = method.legendMethod;
  const bool userColors = palette || !t.colors.empty();
  legend.m_iScheme = userColors ? CLegend::kSchemeUser : t.scheme;
  legend.m_bReverse = t.reverse && !userColors ? 1 : 0;
  ThemeFacts centered;
  if (method.userBreaks) {
    // The legend's lowest interval starts at the smallest value: below the first break,
    // with a bound step to spare so that the legend does not move the break up.
    const double step = std::pow(10.0, -std::max(0, data.GetVarDecs(selected)));
    double lowest = !t.breaks.empty() ? t.breaks[0] - step : values.empty() ? 0.0 : values[0];
    for (double v : values) lowest = std::min(lowest, v);
    legend.m_aIntervals[0].m_dLow = lowest;
    for (std::size_t i = 0; i < t.breaks.size(); ++i) legend.m_aIntervals[i + 1].m_dLow = t.breaks[i];
  } else if (!ownMethod && !values.empty()) {
    const std::vector<double> lows =
        t.center ? CenteredLowerBounds(values, t.intervals, method, *t.center, t.params)
                 : LegendLowerBounds(method, values, t.intervals, t.params,
                                     CLegend::kMaxIntervals);
    legend.m_iMethod = CLegend::kMethodBounds;
    legend.m_iNumIntervals = static_cast<int>(lows.size());
    for (std::size_t i = 0; i < lows.size(); ++i) legend.m_aIntervals[i].m_dLow = lows[i];
    if (t.center) centered = CenteredFacts(values, lows, *t.center);
  }
  if (userColors) {
    // The palette at the number of intervals the method left.
    const int n = legend.m_iNumIntervals;
    std::vector<COLORREF> colors = palette ? PaletteColors(*palette, n) : t.colors;
    if (static_cast<int>(colors.size()) < n)
      throw SettingError(std::to_string(colors.size()) + " colours for " + std::to_string(n) +
                         " intervals");
    colors.resize(static_cast<std::size_t>(n));
    if (t.reverse) std::reverse(colors.begin(), colors.end());
    for (int i = 0; i < n; ++i)
      legend.m_aIntervals[i].m_color = colors[static_cast<std::size_t>(i)];
    legend.m_bCustomSaved = 0;
  }
  m_standardPalette = palette != nullptr;
  m_values = ShowLegend(legend, *m_map, data, t.display);
  if (method.categorical) ShowCategories(values);

  // The library paints areas without a value white with its own schemes, the colour of the
  // page; the theme's no-data colour replaces it with every scheme.
  CLegendInterval& noData = legend.m_aIntervals[CLegend::kNoDataEntry];
  noData.m_color = t.noDataColor;
  noData.m_colorCustom = t.noDataColor;
  legend.UpdateColors(m_map->GetDrawRoot(), &data, m_map->GetDrawLevel());

  ThemeFacts facts = centered;
  facts.shown = ShownName(*m_map, data, false);
  facts.method = method.name;
  if (!ownMethod && !method.userBreaks && !values.empty()) facts.classes = legend.m_iNumIntervals;
  facts.intervals = method.takesClasses || facts.classes == 0 ? t.intervals : facts.classes;
  facts.areas = legend.m_aValues.GetSize();
  for (int i = legend.m_iFirstValid; i <= legend.m_iLastValue; ++i) {
    ++facts.withValue;
    if (i == legend.m_iFirstValid || legend.m_aValues[i] != legend.m_aValues[i - 1])
      ++facts.distinctValues;
  }
  std::set<int> levels;
  LevelsWithValues(m_map->GetDrawRoot(), selected, levels);
  facts.levelsWithValues.assign(levels.begin(), levels.end());
  return facts;
}

void ThematicMap::ShowCategories(const std::vector<double>& sorted) {
  CVUMAData& data = *m_data;
  if (data.GetCalcSelected() >= 0) throw SettingError("categories are not calculated with");
  const std::vector<std::string>* labels =
      m_categories.Labels(Utf8(data.GetVarName(data.GetVar1Selected())));
  // Beyond the legend's intervals, the last holds the rest of the categories.
  const CLegend& legend = *m_legend;
  int distinct = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) distinct += i == 0 || sorted[i] > sorted[i - 1];
  const double otherFrom = distinct > CLegend::kMaxIntervals
                               ? legend.m_aIntervals[CLegend::kMaxIntervals - 1].m_dLow
                               : 0.0;
  m_values.SetCategories(labels ? *labels : std::vector<std::string>(), otherFrom);
}

COLORREF ThematicMap::OutlineColor() {
  if (m_standardPalette) return kPaletteOutlineColor;
  return m_map->GetOutlineColor(m_legend.get());
}

}  // namespace vuma::theme
