// The JSON of what the viewer shows.
#include "vumamap/web/internal/map_json.h"

#include <algorithm>

#include "vumamap/theme/area_codes.h"
#include "vumamap/render/labels.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/theme/map_facts.h"
#include "vumamap/theme/palettes.h"
#include "vumamap/theme/theme_text.h"
#include "vumamap/web/ring_reduction.h"
#include "vumamap/web/setting_params.h"

namespace vuma::web::internal {

namespace {

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DrawingExtent ExtentOf(const std::vector<CMapOb*>& areas) {
  DrawingExtent e;
  for (const CMapOb* area : areas) {
    for (const CPolygon* ring : RingsOf(area)) e.Add(*ring);
  }
  return e;
}

}  // namespace

json FactsJson(theme::ThematicMap& map) {
  CVUMAMap& doc = map.Map();
  const theme::MapFacts facts = theme::CollectFacts(doc);
  json f;
  f["name"] = doc.GetName().ToUtf8();
  f["file"] = BaseName(map.Path());
  f["hasData"] = map.HasData();
  json levels = json::array();
  for (int i = 1; i < doc.GetNumMapLevels(); ++i) {
    const auto it = facts.areasPerDepth.find(i);
    levels.push_back({{"level", i},
                      {"name", doc.GetLevelName(i).ToUtf8()},
                      {"areas", it == facts.areasPerDepth.end() ? 0 : it->second}});
  }
  f["levels"] = levels;
  map.ApplyView(theme::View{});
  f["defaultLevel"] = doc.GetDrawLevel();
  json variables = json::array();
  json calcs = json::array();
  if (map.HasData()) {
    for (int i = 0; i < map.Data().GetNumVars(); ++i)
      variables.push_back(map.Data().GetVarName(i).ToUtf8());
    for (int i = 0; i < 4; ++i)
      calcs.push_back({{"word", theme::CalcWord(i)}, {"name", doc.GetCalcName(i).ToUtf8()}});
  }
  f["variables"] = variables;
  f["calcs"] = calcs;
  json methods = json::array();
  for (const theme::ClassMethod& m : theme::ClassMethods()) {
    json params = json::array();
    for (const theme::MethodParam& p : m.params) params.push_back(p.name);
    methods.push_back({{"name", m.name},
                       {"description", m.description},
                       {"takesClasses", m.takesClasses},
                       {"params", std::move(params)}});
  }
  f["methods"] = std::move(methods);
  f["schemes"] = {"blue to red", "blue", "green", "red", "yellow", "grey"};
  json palettes = json::array();
  for (const theme::PaletteInfo& p : theme::Palettes())
    palettes.push_back({{"name", p.name}, {"kind", theme::PaletteKindName(p.kind)}});
  f["palettes"] = std::move(palettes);
  f["maxIntervals"] = CLegend::kMaxIntervals;
  f["parts"] = ParamNames();
  return f;
}

json ViewJson(CVUMAMap& map) {
  CMapOb* root = map.GetDrawRoot();
  return {{"zoom", root == &map ? std::string() : theme::CodesText(root->GetArea())},
          {"rootName", root->GetName().ToUtf8()},
          {"level", map.GetDrawLevel()}};
}

json LegendJson(const std::vector<theme::LegendRow>& rows) {
  json out = json::array();
  for (const theme::LegendRow& row : rows) {
    json r = {{"color", theme::ColorHex(row.color)},
              {"range", row.range},
              {"count", row.count},
              {"noData", row.noData}};
    if (!row.noData) {
      r["low"] = row.low;
      r["high"] = row.high;
    }
    out.push_back(std::move(r));
  }
  return out;
}

double CellFor(const std::vector<CMapOb*>& areas, int pixels) {
  const DrawingExtent e = ExtentOf(areas);
  if (pixels <= 0 || e.Empty()) return 1.0;
  const double span = static_cast<double>(std::max(e.maxX - e.minX, e.maxY - e.minY));
  return std::max(1.0, span / pixels);
}

std::vector<CPoint> ReducedRing(const CPolygon& ring, double cell, const SimplifiedRings* detail) {
  const std::vector<CPoint>* simplified = detail ? detail->Find(&ring) : nullptr;
  return simplified ? ReduceRing(simplified->data(), static_cast<int>(simplified->size()), cell)
                    : ReduceRing(ring, cell);
}

namespace {

// Appends a reduced ring (or open line) as [x0, y0, x1, y1, ...], unless it is empty, and counts its points.
void AddFlatRing(const std::vector<CPoint>& reduced, json& out, long long& points) {
  if (reduced.empty()) return;
  std::vector<LONG> flat;
  flat.reserve(reduced.size() * 2);
  for (const CPoint& p : reduced) {
    flat.push_back(p.x);
    flat.push_back(p.y);
  }
  points += static_cast<long long>(reduced.size());
  out.push_back(std::move(flat));
}

}  // namespace

json RingsJson(const std::vector<const CPolygon*>& rings, double cell, long long& points,
               const SimplifiedRings* detail) {
  json out = json::array();
  for (const CPolygon* ring : rings) AddFlatRing(ReducedRing(*ring, cell, detail), out, points);
  return out;
}

json ExtentJson(const std::vector<CMapOb*>& areas) {
  const DrawingExtent e = ExtentOf(areas);
  if (e.Empty()) return json::array();
  return {e.minX, e.minY, e.maxX, e.maxY};
}

theme::Style ViewStyle(const theme::Style& style, CVUMAMap& doc) {
  theme::Style s = style;
  if (s.borders >= 0 &&
      (s.borders < doc.GetDrawRoot()->GetLevel() || s.borders >= doc.GetDrawLevel()))
    s.borders = -1;
  return s;
}

namespace {

json OutlineJson(const render::Outline& outline, double cell, long long& points) {
  json out = json::array();
  for (const render::Ring& ring : outline)
    AddFlatRing(ReduceRing(ring.points.data(), static_cast<int>(ring.points.size()), cell), out,
                points);
  return out;
}

}  // namespace

json AreaRingsJson(const render::SceneArea& area, double cell, long long& points) {
  // An area drawn by the areas below it shows its dissolved outline, not their borders.
  if (area.outline) return OutlineJson(*area.outline, cell, points);
  return RingsJson(area.rings, cell, points, area.detail);
}

json BordersJson(const render::Scene& scene, double cell, long long& points) {
  json out = json::array();
  for (const auto& border : scene.borders) {
    for (auto& ring : OutlineJson(*border, cell, points)) out.push_back(std::move(ring));
  }
  return out;
}

json GraticuleJson(const render::Scene& scene, double cell, long long& points) {
  json out = json::array();
  for (const render::Polyline& line : scene.graticule)
    AddFlatRing(ReduceLine(line, cell), out, points);
  return out;
}

json ScaleBarJson(const render::Scene& scene) {
  if (!scene.scaleBar) return nullptr;
  return {{"unit", scene.scaleBar->unit == theme::DistanceUnit::kMile ? "mi" : "km"},
          {"kmPerUnit", scene.scaleBar->kmPerUnit}};
}

json LabelsJson(const render::Scene& scene, double unitsPerPixel) {
  std::vector<render::LabelRequest> requests;
  for (const render::SceneArea& area : scene.areas) {
    if (area.label.empty()) continue;
    requests.push_back({area.outline.get(),
                        area.outline ? std::vector<const CPolygon*>() : area.rings, area.label});
  }
  json out = json::array();
  if (requests.empty()) return out;
  // The page writes labels in a 12 px sans-serif: about 7 px a character, 15 px a line.
  const auto measure = [](const std::string& text) {
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return render::TextSize{7.0 * static_cast<double>(characters), 15.0};
  };
  for (const render::Label& label : render::PlaceLabels(requests, unitsPerPixel, measure))
    out.push_back({{"text", label.text}, {"x", label.x}, {"y", label.y}});
  return out;
}

std::string Text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ErrorText(const std::string& reason) { return Text({{"error", reason}}); }

std::string ScriptSafe(const json& value) {
  // '<' only occurs inside strings, where \u003c reads back the same; no "</script>" can
  // then end the element early.
  const std::string text = Text(value);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

}  // namespace vuma::web::internal
