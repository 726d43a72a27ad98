// Point reduction of rings (and open lines) to a screen's resolution: a ring drawn with cells of `cell`
// drawing units to the pixel needs no more than one point per cell it passes through. Every
// point is moved to the nearest point of a square grid of that spacing, fixed in drawing
// coordinates, and repeated points are dropped, so the border two neighbouring areas share comes out the same
// from both sides and no gap or overlap opens between them. Calls the library only.
#pragma once

#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::web {

// The drawing points of the ring reduced to cells of `cell` units (at least 1): the snapped
// points in the ring's order, no point equal to the one before it, the closing point that
// repeats the first left out; empty when fewer than three points remain (a ring smaller than
// a cell). Every point lies at most half a cell from the ring's own point. Linear in the
// ring's points.
VUMAMAP_API std::vector<CPoint> ReduceRing(const CPolygon& ring, double cell);
// The same for `n` points of a ring given as they are (a ring simplified for drawing).
VUMAMAP_API std::vector<CPoint> ReduceRing(const CPoint* points, int n, double cell);

// The points of an open line reduced the same way, both ends kept; empty when fewer than two
// points remain (a line within one cell).
VUMAMAP_API std::vector<CPoint> ReduceLine(const std::vector<CPoint>& line, double cell);

}  // namespace vuma::web
