// Dissolved outlines: the outer boundary of an area drawn by its sub-areas (a state drawn by
// its counties), without the borders between them, for drawing an upper level and for
// drawing its borders over a lower one. Computed with GEOS.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::render {

// A closed ring of drawing points (the last joined to the first).
struct Ring {
  std::vector<CPoint> points;
  bool hole = false;
};

// An area's outline: outer rings and the holes cut out of them, drawn by the even-odd rule.
using Outline = std::vector<Ring>;

// The outline of an area: for an area with polygons of its own, its own rings as they are;
// otherwise the union of the areas below it that have polygons (each its outer rings less its
// holes), so that the borders between them are gone and only the outer boundary, the gaps
// the sub-areas leave (lakes, enclaves) and the islands remain. Rings that cross themselves
// are made valid first. Linear in the points below the area when the sub-areas meet edge to
// edge without overlapping (as counties do), O(n log n) otherwise. Raises std::runtime_error
// when the geometry library fails on them. With `detail`, the rings it holds are taken as it
// simplified them (a ring it dropped left out), so that outlines of neighbours keep the
// borders their sub-areas share.
VUMAMAP_API Outline DissolvedOutline(const CMapOb& area, const SimplifiedRings* detail = nullptr);

// The dissolved outlines of one view, each computed once however often it is asked for (an
// upper level's area drawn, its border drawn over a lower level, its label placed), and
// shared with the scenes that draw them. The drawing points must not change while it is in
// use (a new view, a new cache).
class VUMAMAP_API OutlineCache {
 public:
  // The outlines of the rings as `detail` simplified them (null: every point).
  explicit OutlineCache(const SimplifiedRings* detail = nullptr) : m_detail(detail) {}
  std::shared_ptr<const Outline> Of(const CMapOb& area);

 private:
  const SimplifiedRings* m_detail;
  std::unordered_map<const CMapOb*, std::shared_ptr<const Outline>> m_outlines;
};

}  // namespace vuma::render
