// Point-in-polygon by the winding number, with 128-bit cross products so that no
// coordinate difference or product overflows.
#include "vumamap/platform/region.h"

namespace {

// Above zero when p lies left of the line a->b, below zero when right of it, zero on it.
__int128 Side(const CPoint& a, const CPoint& b, int px, int py) {
  const __int128 abx = static_cast<__int128>(b.x) - a.x;
  const __int128 aby = static_cast<__int128>(b.y) - a.y;
  const __int128 apx = static_cast<__int128>(px) - a.x;
  const __int128 apy = static_cast<__int128>(py) - a.y;
  return abx * apy - apx * aby;
}

}  // namespace

BOOL CRgn::CreatePolygonRgn(const CPoint* points, int count, int nPolyFillMode) {
  if (!points || count < 3) {
    DeleteObject();
    return FALSE;
  }
  m_points = points;
  m_count = count;
  m_mode = nPolyFillMode == WINDING ? WINDING : ALTERNATE;
  return TRUE;
}

BOOL CRgn::PtInRegion(int x, int y) const {
  if (m_count < 3) return FALSE;
  // Each edge counts when it crosses the horizontal through the point, upward edges on one
  // side and downward edges on the other; an edge's lower end is in, its upper end out.
  long winding = 0;
  long crossings = 0;
  for (int i = 0; i < m_count; ++i) {
    const CPoint& a = m_points[i];
    const CPoint& b = m_points[i + 1 == m_count ? 0 : i + 1];
    if (a.y <= y) {
      if (b.y > y) {
        const __int128 s = Side(a, b, x, y);
        if (s > 0) {
          ++winding;
          ++crossings;
        }
      }
    } else if (b.y <= y) {
      const __int128 s = Side(a, b, x, y);
      if (s < 0) {
        --winding;
        ++crossings;
      }
    }
  }
  return m_mode == WINDING ? (winding != 0) : (crossings % 2 != 0);
}

void CRgn::DeleteObject() {
  m_points = nullptr;
  m_count = 0;
}
