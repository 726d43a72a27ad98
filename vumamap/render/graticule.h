// The graticule: lines of longitude and latitude every so many degrees, each placed through
// the map's projection (the library's conic, a projection chosen at render time, or the
// coordinate system kept beside a projected map), clipped to the map and kept out of the
// insets' boxes, which are drawn in projections of their own. Calls the thematic map.
#pragma once

#include <vector>

#include "vumamap/theme/thematic_map.h"

namespace vuma::render {

// At most this many lines of longitude and latitude together: a finer step over a wide map
// is refused rather than drawn as a grey sheet.
constexpr int kMostGraticuleLines = 1000;

// An open line of drawing points.
using Polyline = std::vector<CPoint>;

// Box of drawing coordinates, edges included: x from minX to maxX, y from minY to maxY.
struct DrawingRect {
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
};

// The lines of longitude and latitude at the multiples of `degrees` (more than 0, at most 90)
// that cross the current view of the map, in its drawing coordinates: the span of
// longitudes and latitudes is found by taking a grid of points of `map` back to longitude and
// latitude, each line is followed in steps of at most half a degree and broken where the
// projection has no point, and the lines are clipped to `map` and cut out of every box of
// `holes`. Raises SettingError when the map's coordinates are neither longitudes and
// latitudes nor of a known system (or were not loaded), when no point of the map has a
// longitude and latitude, and when more than kMostGraticuleLines lines would cross it.
// Linear in the points of the lines.
VUMAMAP_API std::vector<Polyline> BuildGraticule(const theme::ThematicMap& map,
                                                 const DrawingRect& extent,
                                                 const std::vector<DrawingRect>& holes,
                                                 double degrees);

// The pieces of the line inside `keep` and outside every box of `holes` (whose edges belong
// to what is kept).
VUMAMAP_API std::vector<Polyline> ClipLine(const Polyline& line, const DrawingRect& keep,
                                           const std::vector<DrawingRect>& holes);

}  // namespace vuma::render
