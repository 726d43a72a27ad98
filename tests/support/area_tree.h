// Trees of areas built by hand for the tests of normalization and the drawing frame: each area
// one ring of map points with its map bound set as the reader sets it, and the drawing points
// a polygon holds. Uses the map model alone.
#pragma once

#include <algorithm>
#include <cfloat>
#include <vector>

#include "vumamap/map/map_ob.h"

namespace vumatest {

// Map bounds as the reader keeps them: top the greatest y, bottom the smallest.
inline CRectF BoundsOf(const std::vector<tagVUMAPOINTF>& points) {
  CRectF r(FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX);
  for (const tagVUMAPOINTF& p : points) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::max(r.top, p.y);
    r.bottom = std::min(r.bottom, p.y);
  }
  return r;
}

// A child of `parent` with depth and parent set; one ring of `points` unless empty.
inline CMapOb* AddArea(CMapOb& parent, const std::vector<tagVUMAPOINTF>& points) {
  auto* node = new CMapOb;
  node->SetParent(&parent);
  node->SetLevel(parent.GetLevel() + 1);
  if (!points.empty()) {
    auto* poly = new CPolygon;
    for (const tagVUMAPOINTF& p : points) poly->AddPointF(p);
    node->AddPoly(poly);
    node->SetBoundRectF(BoundsOf(points));
  }
  parent.AddChild(node);
  return node;
}

// A closed lon/lat box as a ring.
inline std::vector<tagVUMAPOINTF> LonLatBox(float left, float bottom, float right, float top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

inline std::vector<CPoint> DrawingPoints(const CPolygon& poly) {
  std::vector<CPoint> out;
  for (int i = 0; i < poly.GetSize(); ++i) out.push_back(poly.GetPoint(i));
  return out;
}

}  // namespace vumatest
