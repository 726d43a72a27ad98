// The readers' and normalization's access to a polygon's two point lists as arrays, so that
// they fill many points at once instead of appending them one by one. CPolygon keeps the
// lists protected; hosts reach them through its point operations.
#pragma once

#include "vumamap/map/polygon.h"

namespace vuma::map {

class PolygonAccess {
 public:
  static CArray<CPoint>& Points(CPolygon& poly) { return poly.m_aPoints; }
  static CArray<tagVUMAPOINTF>& PointsF(CPolygon& poly) { return poly.m_aPointsF; }
  static const CArray<tagVUMAPOINTF>& PointsF(const CPolygon& poly) { return poly.m_aPointsF; }
};

}  // namespace vuma::map
