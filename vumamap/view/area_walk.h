// Walks over the area tree that drawing and pointing need: the areas drawn at a level under a
// root, the rings that draw an area, the deepest level of a subtree, and whether a drawing
// point lies in an area. Every walk uses an explicit stack, so that a tree built deep by a host
// cannot exhaust the call stack.
#pragma once

#include <climits>
#include <vector>

#include "vumamap/map/map_ob.h"

namespace vuma {

// The least and greatest drawing coordinates of the rings added to it; empty (least above
// greatest) until a ring with points is added.
struct VUMAMAP_API DrawingExtent {
  long long minX = LLONG_MAX;
  long long minY = LLONG_MAX;
  long long maxX = LLONG_MIN;
  long long maxY = LLONG_MIN;

  bool Empty() const { return minX > maxX; }
  // Widens the extent by every drawing point of the ring.
  void Add(const CPolygon& ring);
};

// The areas at `level` in the subtree of `root` (root included), depth first in child order,
// without descending below such an area: the areas a legend gathers and colours. A null root
// raises CInvalidArgException.
VUMAMAP_API std::vector<CMapOb*> AreasAtLevel(CMapOb* root, int level);

// The rings that draw an area: its own polygons, or, for a group without polygons of its
// own, those of every area below it in depth-first child order.
VUMAMAP_API std::vector<const CPolygon*> RingsOf(const CMapOb* area);

// The depth of the deepest area in the subtree of `root`.
VUMAMAP_API int DeepestLevel(const CMapOb* root);

// Whether the drawing point lies in the area drawn by RingsOf: inside one of its outer rings
// and inside none of its holes (each ring by the winding rule, not turned).
VUMAMAP_API bool AreaContains(const CMapOb* area, const CPoint& pt);

}  // namespace vuma
