// The page of a picture: where the title, the subtitle, the map, the legend and the source
// note go on a page of a given width (and height, or as tall as needed), with the text
// measured by Pango in the font every back end draws it with. Computed once from a scene, it
// is what the SVG, PNG and PDF back ends draw, so that they agree. Nothing is clipped and
// nothing overlaps: the title wraps to the page width and shrinks when it would take more
// than two lines, the legend is sized to its rows and placed beside the map or below it
// (whichever leaves the map larger), and the map is fitted, upright and undistorted, in what
// is left. Calls Pango through internal/pango_text.h; nothing of Pango shows here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vumamap/render/scene.h"

namespace vuma::render {

// Every back end draws text in this family (from fonts-dejavu-core; fontconfig's nearest
// sans-serif when it is missing).
constexpr char kFontFamily[] = "DejaVu Sans";

struct Rect {
  double x = 0;
  double y = 0;  // the top; y grows downward on a page
  double width = 0;
  double height = 0;
  double Right() const { return x + width; }
  double Bottom() const { return y + height; }
  // Whether the two share inner points (touching edges do not count).
  bool Overlaps(const Rect& o) const {
    return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
  }
};

struct Font {
  double size = 13;  // pixels
  bool bold = false;
};

// One line of text, drawn from its left end on its baseline, `width` long as measured.
struct TextLine {
  std::string text;
  double x = 0;
  double baseline = 0;
  double width = 0;
};

// A paragraph wrapped into lines, and the box the lines take.
struct TextBlock {
  std::string text;  // the paragraph whole
  Font font;
  COLORREF color = 0;
  std::vector<TextLine> lines;  // none: no text
  Rect box;
  // A halo of this colour around the glyphs (labels, to read over any fill); none: no halo.
  std::optional<COLORREF> halo;
};

// The width in pixels of a label's halo, across its stroke.
constexpr double kHaloWidth = 3;

// Where the map goes: drawing coordinates (x to the right, y from 0 at the top into negative
// values downward) to the page, at one scale in both directions.
struct MapFrame {
  Rect box;          // the map's extent on the page
  double scale = 1;  // page pixels per drawing unit
  double left = 0;   // the drawing x at box.x
  double top = 0;    // the drawing y at box.y: the greatest y of the areas drawn
  double PageX(double x) const { return box.x + (x - left) * scale; }
  double PageY(double y) const { return box.y + (top - y) * scale; }
  // The drawing coordinates under a page point.
  double DrawingX(double px) const { return left + (px - box.x) / scale; }
  double DrawingY(double py) const { return top - (py - box.y) / scale; }
};

struct Swatch {
  Rect box;
  COLORREF color = 0;
};

// A legend row: its colour swatch (several for a swatch sheet) and its text.
struct LegendEntry {
  std::vector<Swatch> swatches;
  TextBlock text;
};

struct LegendFrame {
  Rect box;  // the frame drawn around the heading and the entries
  TextBlock heading;
  std::vector<LegendEntry> entries;  // in reading order: across each row, then down
};

// The scale bar: a white backing framed thin, the bar and, over it, the length it stands for.
// It goes in the map's bottom left corner, or else its bottom right one, where it hides no
// area and no inset; where both would, in a strip under the map.
struct ScaleBarFrame {
  Rect backing;
  Rect bar;
  TextBlock text;
  double length = 0;  // in the unit the text names
};

struct PageLayout {
  double width = 0;  // whole pixels
  double height = 0;
  COLORREF background = 0x00FFFFFF;
  TextBlock title;
  TextBlock subtitle;
  TextBlock source;     // under the map and the legend
  bool hasMap = false;  // false when the areas have no points
  MapFrame map;
  bool hasLegend = false;
  LegendFrame legend;
  // The areas' labels that fit, each inside its area and clear of the others, over the map.
  std::vector<TextBlock> labels;
  bool hasScaleBar = false;  // the scene has one and there is a map
  ScaleBarFrame scaleBar;
};

constexpr double kPageMargin = 20;

// The layout of the scene on the page. A page too small to hold its texts and a map at
// least 40 pixels across raises SettingError saying how tall it would have to be.
//
// Cost: linear in the points of the areas (their bounds) and in the length of the texts; with
// labels, an inscribed circle per labelled area (O(n log n) in its points).
VUMAMAP_API PageLayout LayoutPage(const Scene& scene, const theme::Page& page);

// A sheet of every standard palette at `classes` classes (1 to 7): one row of swatches per
// palette, with its name, kind and family.
VUMAMAP_API PageLayout LayoutSwatchSheet(int classes, const theme::Page& page);

}  // namespace vuma::render
