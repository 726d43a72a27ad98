// The scene of a thematic map.
#include "vumamap/render/scene.h"

#include <algorithm>
#include <cmath>

#include "vumamap/theme/area_codes.h"

namespace vuma::render {

namespace {

// Whether the area's record holds a value of the selection.
bool HasValue(CVUMAData& data, const CMapOb* area) {
  const CAreaData* rec = area->GetAreaData();
  if (!rec) return false;
  const double v = rec->GetValue(data.GetSelected());
  return v != NO_VALUE && std::isfinite(v);
}

// Raises SettingError unless `level` lies above the draw level and not above the draw root's:
// a level whose areas are drawn over the areas drawn (their borders, their names).
void CheckUpperLevel(CVUMAMap& doc, int level, const char* what) {
  CMapOb* root = doc.GetDrawRoot();
  const int lowest = root->GetLevel();
  const int drawn = doc.GetDrawLevel();
  if (level >= lowest && level < drawn) return;
  std::string levels = "there is no level above them";
  if (lowest + 1 == drawn) levels = "the level must be " + std::to_string(lowest);
  if (lowest + 1 < drawn)
    levels = "the level must be from " + std::to_string(lowest) + " to " + std::to_string(drawn - 1);
  throw theme::SettingError(std::string(what) + " of level " + std::to_string(level) +
                     " cannot be drawn over the areas of level " + std::to_string(drawn) +
                     " under '" + root->GetName().ToUtf8() + "': " + levels);
}

DrawingRect RectOf(const CRect& box) {
  return {double(std::min(box.left, box.right)), double(std::max(box.left, box.right)),
          double(std::min(box.top, box.bottom)), double(std::max(box.top, box.bottom))};
}

}  // namespace

std::string SceneTitle(theme::ThematicMap& map, const theme::Style& style) {
  if (!style.title.empty()) return style.title;
  CVUMAMap& doc = map.Map();
  return map.HasData() ? doc.GenerateTitle().ToUtf8() : doc.GetName().ToUtf8();
}

std::string LegendHeading(theme::ThematicMap& map, const theme::Style& style) {
  if (!map.HasData()) return std::string();
  if (!style.legendTitle.empty()) return style.legendTitle;
  return map.Values().Heading(map.Map(), map.Data());
}

std::vector<Polyline> SceneGraticule(const theme::ThematicMap& map, const DrawingExtent& areas,
                                     double degrees) {
  DrawingRect extent{double(areas.minX), double(areas.maxX), double(areas.minY),
                     double(areas.maxY)};
  std::vector<DrawingRect> holes;
  for (const CRect& box : map.InsetBoxes()) {
    holes.push_back(RectOf(box));
    extent.minX = std::min(extent.minX, holes.back().minX);
    extent.maxX = std::max(extent.maxX, holes.back().maxX);
    extent.minY = std::min(extent.minY, holes.back().minY);
    extent.maxY = std::max(extent.maxY, holes.back().maxY);
  }
  return BuildGraticule(map, extent, holes, degrees);
}

Scene BuildScene(theme::ThematicMap& map, const std::vector<CMapOb*>& areas, const theme::Style& style,
                 std::shared_ptr<const SimplifiedRings> detail) {
  CVUMAMap& doc = map.Map();
  Scene scene;
  scene.subtitle = style.subtitle;
  scene.source = style.source;
  scene.outlineWidth = style.outlineWidth;
  scene.background = style.background;
  scene.title = SceneTitle(map, style);
  scene.legendTitle = LegendHeading(map, style);
  if (map.HasData()) {
    scene.outline = map.OutlineColor();
    scene.legend = theme::LegendRows(map.Legend(), map.Values());
  } else {
    scene.outline = 0x000000;
  }
  if (style.outline) scene.outline = *style.outline;
  if (style.labels == theme::LabelText::kValue && !map.HasData())
    throw theme::SettingError("labels of values need a map data file");
  for (const CRect& box : map.InsetBoxes()) {
    const std::vector<CPoint> corners = {{box.left, box.top}, {box.right, box.top},
                                         {box.right, box.bottom}, {box.left, box.bottom}};
    scene.insetFrames.push_back(std::make_shared<const Outline>(Outline{Ring{corners, false}}));
  }
  OutlineCache outlines(detail.get());
  scene.detail = detail;
  scene.areas.reserve(areas.size());
  for (CMapOb* area : areas) {
    SceneArea a;
    a.area = area;
    a.name = area->GetName().ToUtf8();
    a.codes = map.Identifier(*area);
    a.rings = RingsOf(area);
    a.detail = detail.get();
    if (area->GetNumPolygons() == 0 && area->GetNumChildren() > 0) a.outline = outlines.Of(*area);
    a.tooltip = a.codes.empty() ? a.name : a.name + " (" + a.codes + ")";
    if (map.HasData()) {
      a.value = map.ValueOf(area);
      a.tooltip += ": " + a.value;
      a.filled = true;
      a.fill = area->GetColor();
    }
    if (style.labels == theme::LabelText::kName) a.label = a.name;
    if (style.labels == theme::LabelText::kCode) a.label = a.codes;
    if (style.labels == theme::LabelText::kValue && HasValue(map.Data(), area))
      a.label = map.ValueLabelOf(area);
    scene.areas.push_back(std::move(a));
  }
  if (style.borders >= 0) {
    CMapOb* root = doc.GetDrawRoot();
    CheckUpperLevel(doc, style.borders, "borders");
    for (CMapOb* upper : AreasAtLevel(root, style.borders)) {
      scene.borders.push_back(outlines.Of(*upper));
      scene.borderAreas.push_back(upper);
    }
  }
  if (style.labelLevel >= 0) {
    CheckUpperLevel(doc, style.labelLevel, "labels");
    for (CMapOb* upper : AreasAtLevel(doc.GetDrawRoot(), style.labelLevel))
      scene.upperLabels.push_back({outlines.Of(*upper), upper->GetName().ToUtf8()});
  }
  if (style.scaleBar || style.graticule > 0) {
    DrawingExtent extent;
    for (const SceneArea& a : scene.areas)
      for (const CPolygon* ring : a.rings) extent.Add(*ring);
    if (style.scaleBar) scene.scaleBar = MeasureScale(map, extent, *style.scaleBar);
    if (style.graticule > 0 && !extent.Empty())
      scene.graticule = SceneGraticule(map, extent, style.graticule);
  }
  return scene;
}

}  // namespace vuma::render
