// The settings of a picture beyond its theme, as every host holds them: the style (texts in
// place of the defaults, outline, page colour, upper borders, labels, scale bar, graticule) and the page
// (size, resolution, detail). Plain values; the render component draws by them and
// style_text.h reads them from text.
#pragma once

#include <optional>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// The unit of a scale bar.
enum class DistanceUnit { kKilometre, kMile };

// An outline width that follows the areas' size on the page (OutlineWidthOnPage).
constexpr double kAutoOutlineWidth = -1;

// What the labels of the areas say.
enum class LabelText { kNone, kName, kValue, kCode };

// What a host may choose about a picture beyond the theme: texts in place of the defaults,
// the outline and the page colour.
struct Style {
  std::string title;        // empty: the map's title (GenerateTitle), or its name alone
  std::string subtitle;
  std::string source;
  std::string legendTitle;  // empty: ShownName, with the unit
  std::optional<COLORREF> outline;  // none: ThematicMap::OutlineColor, black for a map alone
  double outlineWidth = kAutoOutlineWidth;  // pixels; by default as the areas' size asks
  COLORREF background = 0x00FFFFFF;
  // The level, above the draw level and not above the draw root's, whose areas' boundaries
  // are drawn over the areas; -1 none.
  int borders = -1;
  LabelText labels = LabelText::kNone;
  // The level, above the draw level and not above the draw root's, whose areas' names are
  // written over the areas; -1 none.
  int labelLevel = -1;
  // A scale bar in this unit (MeasureScale); none: no bar.
  std::optional<DistanceUnit> scaleBar;
  // Lines of longitude and latitude every so many degrees (BuildGraticule); 0: none.
  double graticule = 0;
};

// Lengths on a page are in pixels of 96 to the inch (CSS pixels): the units of an SVG; a PDF
// page has 72 points to the inch, three for every four pixels.
struct Page {
  double width = 1000;
  double height = 0;  // 0: as tall as the picture needs
  double dpi = 96;    // of a PNG, which is width * dpi / 96 pixels across
  // How far a simplified border may stray, in page pixels (ApplyDetail); 0: every point;
  // below 0: the format's default (DefaultDetail).
  double detail = -1;
};

}  // namespace vuma::theme
