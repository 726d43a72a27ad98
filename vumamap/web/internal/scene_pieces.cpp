// A scene's JSON in pieces.
#include "vumamap/web/internal/scene_pieces.h"

#include <charconv>

#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/web/internal/map_json.h"
#include "vumamap/web/ring_reduction.h"

namespace vuma::web::internal {

namespace {

// The object's text without its closing brace, so that more members can follow.
std::string OpenObject(const json& object) {
  std::string text = Text(object);
  text.pop_back();
  return text;
}

void AppendNumber(std::string& out, long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

void ScenePieces::AddRing(const std::vector<CPoint>& reduced, long long max_points) {
  if (reduced.empty()) return;
  m_points += static_cast<long long>(reduced.size());
  if (m_points > max_points) throw SceneTooLarge(max_points);
  for (const CPoint& p : reduced) {
    m_coords.push_back(p.x);
    m_coords.push_back(p.y);
  }
  m_ring_ends.push_back(m_coords.size());
}

ScenePieces::ScenePieces(theme::ThematicMap& map, const render::Scene& scene,
                         const std::vector<CMapOb*>& areas, double cell, double unitsPerPixel,
                         const json& extra, long long max_points) {
  m_areas.reserve(scene.areas.size());
  for (const render::SceneArea& a : scene.areas) {
    Area area;
    area.first_ring = m_ring_ends.size();
    // An area drawn by the areas below it shows its dissolved outline, not their borders.
    if (a.outline) {
      for (const render::Ring& ring : *a.outline)
        AddRing(ReduceRing(ring.points.data(), static_cast<int>(ring.points.size()), cell),
                max_points);
    } else {
      for (const CPolygon* ring : a.rings) AddRing(ReducedRing(*ring, cell, a.detail), max_points);
    }
    area.rings = m_ring_ends.size() - area.first_ring;
    area.head = OpenObject({{"codes", theme::CodesText(a.area->GetArea())},
                            {"id", a.codes},
                            {"name", a.name},
                            {"value", a.value},
                            {"fill", a.filled ? json(theme::ColorHex(a.fill)) : json(nullptr)},
                            {"sub", a.area->GetNumChildren() > 0}});
    m_areas.push_back(std::move(area));
  }
  json head;
  head["title"] = scene.title;
  head["subtitle"] = scene.subtitle;
  head["source"] = scene.source;
  head["outline"] = theme::ColorHex(scene.outline);
  head["outlineWidth"] = scene.outlineWidth;
  head["background"] = theme::ColorHex(scene.background);
  head["legendTitle"] = scene.legendTitle;
  head["legend"] = LegendJson(scene.legend);
  head["view"] = ViewJson(map.Map());
  head["extent"] = ExtentJson(areas);
  head["cell"] = cell;
  head["borders"] = BordersJson(scene, cell, m_points);
  head["graticule"] = GraticuleJson(scene, cell, m_points);
  if (m_points > max_points) throw SceneTooLarge(max_points);
  head["borderWidth"] = scene.borderWidth;
  head["labels"] = LabelsJson(scene, unitsPerPixel);
  head["scaleBar"] = ScaleBarJson(scene);
  head["points"] = m_points;
  for (const auto& [name, value] : extra.items()) head[name] = value;
  m_head = OpenObject(head) + ",\"areas\":[";
}

void ScenePieces::WriteArea(const Area& area, std::string& out) const {
  out += area.head;
  out += ",\"rings\":[";
  for (std::size_t r = area.first_ring; r < area.first_ring + area.rings; ++r) {
    if (r > area.first_ring) out += ',';
    out += '[';
    const std::size_t begin = r == 0 ? 0 : m_ring_ends[r - 1];
    for (std::size_t i = begin; i < m_ring_ends[r]; ++i) {
      if (i > begin) out += ',';
      AppendNumber(out, m_coords[i]);
    }
    out += ']';
  }
  out += "]}";
}

bool ScenePieces::Next(std::string& out, std::size_t size) {
  if (m_done) return false;
  const std::size_t start = out.size();
  if (!m_started) {
    out += m_head;
    m_started = true;
  }
  while (m_next < m_areas.size() && out.size() - start < size) {
    if (m_next > 0) out += ',';
    WriteArea(m_areas[m_next++], out);
  }
  if (m_next < m_areas.size()) return true;
  out += "]}";
  m_done = true;
  return false;
}

}  // namespace vuma::web::internal
