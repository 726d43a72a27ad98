// The scene of a thematic map: what a picture of the current view shows, independent of how
// it is drawn and where on the page: the title lines, every area drawn with its rings (or the
// outline of an area drawn by the areas below it), fill, hover text and label, the outline
// colour and width, the boundaries of an upper level drawn over the areas, the page colour,
// and the legend's heading and rows. Back ends (SVG, PNG, PDF) draw a scene as the page layout
// places it; hosts that point at areas or list the legend read it. Calls the library and the
// dissolved outlines.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vumamap/render/dissolve.h"
#include "vumamap/render/graticule.h"
#include "vumamap/render/scale_bar.h"
#include "vumamap/theme/legend_rows.h"
#include "vumamap/theme/picture_style.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::render {

struct SceneArea {
  const CMapOb* area = nullptr;
  std::string name;
  std::string codes;    // the identifier, as ThematicMap::Identifier gives it
  std::string value;    // the value text as the theme shows it; empty for a map alone
  std::string tooltip;  // "name (codes): value"; no brackets for the whole map, which has none
  bool filled = false;  // false: outline only
  COLORREF fill = 0;
  std::vector<const CPolygon*> rings;  // drawing coordinates
  // An area drawn by the areas below it (a state by its counties): its outer boundary, drawn
  // instead of the rings, which still give its extent.
  std::shared_ptr<const Outline> outline;
  std::string label;  // written inside the area where it fits; empty: none
  // The simplified rings that draw it (ApplyDetail); null: every point of its rings.
  const SimplifiedRings* detail = nullptr;
};

constexpr double kDefaultOutlineWidth = 0.7;  // in pixels of the page
constexpr double kDefaultBorderWidth = 2.0;   // of an upper level's boundaries

// The areas are drawn in the order given, each filled and outlined; the borders are drawn over
// them, and the labels over everything.
struct Scene {
  std::string title;
  std::string subtitle;  // empty: none
  std::string source;    // a note under the map; empty: none
  std::vector<SceneArea> areas;
  COLORREF outline = 0;
  double outlineWidth = kDefaultOutlineWidth;  // 0: no outlines; or kAutoOutlineWidth
  // The boundaries of the areas of an upper level, each once, drawn in the outline colour.
  std::vector<std::shared_ptr<const Outline>> borders;
  std::vector<const CMapOb*> borderAreas;  // the areas whose boundaries those are
  double borderWidth = kDefaultBorderWidth;
  // The simplified rings the areas are drawn by, kept while the scene is; null: every point.
  std::shared_ptr<const SimplifiedRings> detail;
  // The names of an upper level's areas, written over the areas drawn (states over counties).
  struct UpperLabel {
    std::shared_ptr<const Outline> outline;
    std::string text;
  };
  std::vector<UpperLabel> upperLabels;
  // The frames of the insets (ThematicMap::InsetBoxes), each a ring, drawn thin over the areas.
  std::vector<std::shared_ptr<const Outline>> insetFrames;
  // Lines of longitude and latitude over the areas, clipped to the map and out of the insets.
  std::vector<Polyline> graticule;
  // The scale at the map's middle, for a bar in its corner; none: no bar.
  std::optional<ScaleBarFacts> scaleBar;
  COLORREF background = 0x00FFFFFF;
  std::string legendTitle;  // empty: no legend
  std::vector<theme::LegendRow> legend;
};

// The title over the picture of the map's theme applied now: the style's, else the theme's
// own (variable or calculation and the map's name), else, for a map alone, its name.
VUMAMAP_API std::string SceneTitle(theme::ThematicMap& map, const theme::Style& style = {});

// The legend's heading of the theme applied now: the style's legend title, else the variable
// or calculation with its unit; empty (no legend) for a map alone.
VUMAMAP_API std::string LegendHeading(theme::ThematicMap& map, const theme::Style& style = {});

// The graticule every `degrees` over the areas' extent widened to the insets' boxes, as the
// page lays the map out, kept out of the boxes; BuildGraticule's refusals.
VUMAMAP_API std::vector<Polyline> SceneGraticule(const theme::ThematicMap& map,
                                                 const DrawingExtent& areas, double degrees);

// The scene of the areas drawn (as ThematicMap::ApplyView gave them), after ApplyTheme for a
// map data file; a map alone is drawn as outlines under its name. An area without polygons
// of its own is drawn by its dissolved outline, each computed once for the scene (areas drawn,
// borders). Labels of values are left out for areas without one. Raises SettingError for
// borders of a level that is not above the draw level or lies above the draw root, and for
// labels of values without a map data file, a scale bar MeasureScale refuses and a
// graticule BuildGraticule refuses. With
// `detail` the areas are drawn by the rings as it simplified them and the outlines dissolved
// from those, as ApplyTolerance would make them, without dissolving every point first.
VUMAMAP_API Scene BuildScene(theme::ThematicMap& map, const std::vector<CMapOb*>& areas,
                             const theme::Style& style = {},
                             std::shared_ptr<const SimplifiedRings> detail = nullptr);

}  // namespace vuma::render
