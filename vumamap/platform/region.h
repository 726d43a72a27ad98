// Polygon regions and the point-in-region test. A region refers to the caller's points (no
// copy, no allocation), which must outlive it. The test is exact integer arithmetic for any
// 32-bit coordinates; a polygon of fewer than three points contains nothing.
#pragma once

#include "vumamap/platform/types.h"

constexpr int ALTERNATE = 1;  // inside: an odd number of edge crossings
constexpr int WINDING = 2;    // inside: a non-zero winding number

class VUMAMAP_API CRgn {
 public:
  BOOL CreatePolygonRgn(const CPoint* points, int count, int nPolyFillMode);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(CPoint pt) const { return PtInRegion(pt.x, pt.y); }
  void DeleteObject();

 private:
  const CPoint* m_points = nullptr;
  int m_count = 0;
  int m_mode = ALTERNATE;
};
