// Walks over the area tree that drawing and pointing need: the areas drawn at a level under a
// root, the rings that draw an area, the deepest level of a subtree, and whether a drawing
// point lies in an area. Every walk uses an explicit stack, so that a tree built deep by a host
// cannot exhaust the call stack.
#pragma once

#include <vector>

#include "vumamap/map/map_ob.h"

namespace vuma {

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
