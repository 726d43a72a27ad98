// The scene of a thematic map: what a picture of the current view shows, independent of how
// it is drawn and where on the page: the title lines, every area drawn with its rings, fill
// and hover text, the outline colour and width, the page colour, and the legend's heading
// and rows. Back ends (SVG, PNG, PDF) draw a scene as the page layout places it; hosts that
// point at areas or list the legend read it. Calls the library only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vumamap/render/thematic_map.h"

namespace vuma::render {

struct SceneArea {
  const CMapOb* area = nullptr;
  std::string name;
  std::string codes;    // as CodesText gives them
  std::string value;    // the value text of the data (GetDataStr); empty for a map alone
  std::string tooltip;  // "name (codes): value"; no brackets for the whole map, which has none
  bool filled = false;  // false: outline only
  COLORREF fill = 0;
  std::vector<const CPolygon*> rings;  // drawing coordinates
};

struct LegendRow {
  COLORREF color = 0;
  std::string range;  // the entry's range text
  double low = 0.0;
  double high = 0.0;
  int count = 0;
  bool noData = false;  // the "No data" entry: no bounds
};

constexpr double kDefaultOutlineWidth = 0.7;  // in pixels of the page

// The areas are drawn in the order given, each filled and outlined; further layers (outlines
// of upper levels, labels) would draw over them.
struct Scene {
  std::string title;
  std::string subtitle;  // empty: none
  std::string source;    // a note under the map; empty: none
  std::vector<SceneArea> areas;
  COLORREF outline = 0;
  double outlineWidth = kDefaultOutlineWidth;  // 0: no outlines
  COLORREF background = 0x00FFFFFF;
  std::string legendTitle;  // empty: no legend
  std::vector<LegendRow> legend;
};

// What a host may choose about a picture beyond the theme: texts in place of the defaults,
// the outline and the page colour.
struct Style {
  std::string title;        // empty: the map's title (GenerateTitle), or its name alone
  std::string subtitle;
  std::string source;
  std::string legendTitle;  // empty: ShownName, with the unit
  std::optional<COLORREF> outline;  // none: ThematicMap::OutlineColor, black for a map alone
  double outlineWidth = kDefaultOutlineWidth;
  COLORREF background = 0x00FFFFFF;
};

// The legend's rows worth showing: its intervals from the first that holds a value to the
// last (empty ones between kept, except in an equal-count legend, where they are
// placeholders), then the "No data" entry when an area shown has no value. With no value
// shown, only "No data".
VUMAMAP_API std::vector<LegendRow> LegendRows(const CLegend& legend);

// The scene of the areas drawn (as ThematicMap::ApplyView gave them), after ApplyTheme for a
// map data file; a map alone is drawn as outlines under its name.
VUMAMAP_API Scene BuildScene(ThematicMap& map, const std::vector<CMapOb*>& areas,
                             const Style& style = {});

}  // namespace vuma::render
