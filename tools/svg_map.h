// The SVG picture of a thematic map: the title, every area drawn as one path (its rings, holes
// cut out by the even-odd rule) with its name and value as a hover title, and a legend box.
#pragma once

#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::cli {

struct SvgArea {
  std::string tooltip;
  bool filled = false;  // false: outline only
  COLORREF fill = 0;
  std::vector<const CPolygon*> rings;
};

struct SvgLegendEntry {
  COLORREF color = 0;
  std::string text;
  int count = 0;
};

struct SvgScene {
  std::string title;
  std::vector<SvgArea> areas;
  COLORREF outline = 0;
  std::string legendTitle;  // empty: no legend
  std::vector<SvgLegendEntry> legend;
  int width = 900;  // of the map, in pixels
};

std::string RenderSvg(const SvgScene& scene);

// Text made safe for XML character data and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace vuma::cli
