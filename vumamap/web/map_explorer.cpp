// The answers of the viewer's JSON interface.
#include "vumamap/web/map_explorer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "vumamap/theme/area_codes.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/scene_detail.h"
#include "vumamap/theme/style_text.h"
#include "vumamap/theme/theme_text.h"
#include "vumamap/web/internal/map_json.h"
#include "vumamap/web/internal/scene_pieces.h"

namespace vuma::web {

namespace {

using internal::json;

Answer Error(int status, const std::string& reason) {
  return {status, internal::ErrorText(reason)};
}

// The parts a map without data takes; the others need a map data file.
bool IsViewPart(const std::string& name) { return name == "level" || name == "zoom"; }

bool IsStylePart(const std::string& name) {
  const std::vector<std::string>& names = theme::StylePartNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Applies the setting of the request: its view (a zoom fitted around its own middle when
// `refit`), then its theme when the file has data. Returns the areas drawn; `setting` gets the
// setting, `note` what the legend cannot show.
std::vector<CMapOb*> Apply(theme::ThematicMap& map, const Params& params,
                           const std::vector<std::string>& extra, bool refit,
                           Setting* setting = nullptr, std::string* note = nullptr) {
  Setting s = ParseSetting(params, extra);
  if (!map.HasData()) {
    for (const auto& p : params) {
      if (!IsViewPart(p.first) && !IsStylePart(p.first) &&
          std::find(extra.begin(), extra.end(), p.first) == extra.end())
        throw theme::SettingError("'" + p.first + "' needs a map data file; a map takes only "
                                   "level, zoom and the style's parts");
    }
  }
  if (refit && !s.view.zoom.empty()) s.view.fit = s.view.refit = true;
  std::vector<CMapOb*> areas = map.ApplyView(s.view);
  if (map.HasData()) {
    const theme::ThemeFacts facts = map.ApplyTheme(s.theme);
    if (note) *note = theme::ThemeNote(map.Map().GetDrawLevel(), facts, " (the draw level)");
  }
  if (setting) *setting = std::move(s);
  return areas;
}

int WholeParam(const Params& params, const char* name, int lo, int hi, int fallback) {
  const auto value = FindParam(params, name);
  return value ? theme::ParseWhole(name, *value, lo, hi) : fallback;
}

}  // namespace

bool CanRefit(theme::ThematicMap& map) {
  // A map in a plane projection is north up as it is; only degrees are projected again.
  if (!map.Map().IsLongLat()) return false;
  try {
    map.LoadMapCoordinates();
  } catch (const vuma::Error&) {
    return false;  // a compiled map alone: zooms keep the whole map's coordinates
  }
  return map.Map().HasFloatCoords();
}

MapExplorer::MapExplorer(theme::ThematicMap& map, long long max_scene_points)
    : m_map(map), m_max_scene_points(max_scene_points), m_refit(CanRefit(map)) {}

template <class Work>
Answer MapExplorer::Locked(Work work) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  try {
    return {200, internal::Text(work())};
  } catch (const vuma::Error& e) {
    // A setting that does not fit, or a view that shows no area (a level above the zoom root,
    // or below the deepest): the request's fault.
    const bool request =
        e.Kind() == ErrorKind::kSetting || e.Kind() == ErrorKind::kCannotRead;
    return Error(request ? 400 : 500, e.what());
  } catch (const internal::SceneTooLarge& e) {
    return Error(413, "the scene holds more than " + std::to_string(e.limit()) +
                          " points at this resolution; ask for fewer pixels (px) or zoom in");
  } catch (const std::bad_alloc&) {
    return Error(500, "out of memory");
  } catch (const CException& e) {
    return Error(500, e.what());
  } catch (const std::exception& e) {
    return Error(500, e.what());
  }
}

Answer MapExplorer::Facts() {
  return Locked([&] { return internal::FactsJson(m_map); });
}

PiecedAnswer MapExplorer::SceneInPieces(const Params& params) {
  PiecedAnswer out;
  const Answer failure = Locked([&] {
    const int px = WholeParam(params, "px", 0, internal::kMaxPixels, 1200);
    const int ratio = WholeParam(params, "ratio", 1, 4, 1);
    std::string note;
    Setting setting;
    const std::vector<CMapOb*> areas =
        Apply(m_map, params, {"px", "ratio"}, m_refit, &setting, &note);
    const double cell = internal::CellFor(areas, px);
    render::Scene scene =
        render::BuildScene(m_map, areas, internal::ViewStyle(setting.style, m_map.Map()),
                           px > 0 ? m_map.Detail().At(m_map.Map(), cell) : nullptr);
    // Simplified to the screen's pixel, then snapped to it.
    if (px > 0) render::ApplyTolerance(m_map, scene, cell);
    // The palette the completed theme draws with ("" for a scheme or the user's colours),
    // which the page's menu shows when the setting names none.
    const json extra = {{"note", note},
                        {"palette", m_map.HasData() ? setting.theme.palette : std::string()}};
    out.pieces = std::make_shared<internal::ScenePieces>(m_map, scene, areas, cell, cell * ratio,
                                                         extra, m_max_scene_points);
    return json();
  });
  if (!out.pieces) {
    out.status = failure.status;
    out.json = failure.json;
  }
  return out;
}

Answer MapExplorer::Scene(const Params& params) {
  PiecedAnswer pieced = SceneInPieces(params);
  if (!pieced.pieces) return {pieced.status, std::move(pieced.json)};
  Answer answer;
  while (pieced.pieces->Next(answer.json, 1 << 16)) {
  }
  return answer;
}

Answer MapExplorer::Legend(const Params& params) {
  return Locked([&] {
    std::string note;
    Setting setting;
    Apply(m_map, params, {}, m_refit, &setting, &note);
    json out;
    out["note"] = note;
    // The headings the scene and the pictures show, the style's own included.
    out["title"] = render::SceneTitle(m_map, setting.style);
    out["legendTitle"] = render::LegendHeading(m_map, setting.style);
    out["legend"] = m_map.HasData() ? internal::LegendJson(theme::LegendRows(m_map.Legend(), m_map.Values()))
                                    : json::array();
    out["view"] = internal::ViewJson(m_map.Map());
    return out;
  });
}

Answer MapExplorer::Hit(const Params& params) {
  return Locked([&] {
    for (const char* name : {"x", "y"}) {
      if (!FindParam(params, name)) throw theme::SettingError("hit needs the drawing point x and y");
    }
    const CPoint pt(WholeParam(params, "x", INT_MIN, INT_MAX, 0),
                    WholeParam(params, "y", INT_MIN, INT_MAX, 0));
    const std::vector<CMapOb*> areas = Apply(m_map, params, {"x", "y"}, m_refit);
    json hits = json::array();
    for (CMapOb* area : areas) {
      if (!AreaContains(area, pt)) continue;
      hits.push_back({{"codes", theme::CodesText(area->GetArea())},
                      {"id", m_map.Identifier(*area)},
                      {"name", area->GetName().ToUtf8()},
                      {"value", m_map.HasData() ? m_map.ValueOf(area)
                                                : std::string()}});
    }
    return json{{"x", pt.x}, {"y", pt.y}, {"areas", hits}};
  });
}

Answer MapExplorer::Zoom(const Params& params) {
  return Locked([&] {
    const auto in = FindParam(params, "in");
    const auto out = FindParam(params, "out");
    if (in.has_value() == out.has_value())
      throw theme::SettingError("zoom needs either in=CODES or out=1");
    if (out && *out != "1") throw theme::SettingError("out wants 1, not '" + *out + "'");
    Apply(m_map, params, {"in", "out"}, m_refit);
    CVUMAMap& doc = m_map.Map();
    const CMapOb* oldRoot = doc.GetDrawRoot();
    const int oldLevel = doc.GetDrawLevel();
    if (in) {
      const std::optional<CAreaStruct> code = theme::ParseCodes(*in);
      CMapOb* area = nullptr;
      if (!code || !doc.Find(*code, area))
        throw theme::SettingError("no area has the codes '" + *in + "'");
      doc.ZoomTo(area);
    } else if (oldRoot != &doc) {
      doc.ZoomOut();
    }
    const bool changed = doc.GetDrawRoot() != oldRoot || doc.GetDrawLevel() != oldLevel;
    return json{{"changed", changed}, {"view", internal::ViewJson(doc)}};
  });
}

}  // namespace vuma::web
