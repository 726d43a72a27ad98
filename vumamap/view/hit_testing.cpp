// Hit testing and rotated bounds: an area's drawing points turned by an area's angle, the
// bounding rectangle of the turned points, and whether a point lies in a turned ring by the
// winding rule of the platform's polygon regions.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "vumamap/map/map_ob.h"
#include "vumamap/platform/float_conv.h"
#include "vumamap/platform/region.h"

namespace {

// At most this many points of a ring take part in a hit test.
constexpr int kMaxHitTestPoints = 64000;

// The sine and cosine of an angle, taken in double and rounded to float.
struct Rotation {
  explicit Rotation(float angle)
      : sn(static_cast<float>(std::sin(static_cast<double>(angle)))),
        cs(static_cast<float>(std::cos(static_cast<double>(angle)))) {}

  float RotatedX(float x, float y) const {
    const float a = x * cs;
    const float b = y * sn;
    return a - b;
  }
  float RotatedY(float x, float y) const {
    const float a = y * cs;
    const float b = x * sn;
    return a + b;
  }

  float sn;
  float cs;
};

// The hit test's point buffer: fixed, allocated once per thread on first use, so that no
// call allocates. 64000 points are 512 KB, too much for the stack of a small thread and,
// as a thread-local array, a weight on every thread of the host, hit-testing or not.
CPoint* HitTestBuffer() {
  thread_local std::unique_ptr<CPoint[]> buffer;
  if (!buffer) buffer.reset(new CPoint[kMaxHitTestPoints]);
  return buffer.get();
}

}  // namespace

int CPolygon::HitTest(const CPoint& pt, float fAngle) const {
  const int count = std::min(GetSize(), kMaxHitTestPoints);
  if (count < 3) return 0;

  // A not-a-number angle is not zero: it rotates, into points that all truncate to 0.
  const bool rotate = fAngle != 0.0f;
  const Rotation rotation(rotate ? fAngle : 0.0f);
  const CPoint* source = GetData();
  CPoint* points = HitTestBuffer();
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>(source[i].x);
    float y = static_cast<float>(source[i].y);
    if (rotate) {
      const float rx = rotation.RotatedX(x, y);
      const float ry = rotation.RotatedY(x, y);
      x = rx;
      y = ry;
    }
    points[i] = CPoint(vuma::TruncToInt32(x), vuma::TruncToInt32(y));
  }

  CRgn region;
  region.CreatePolygonRgn(points, count, WINDING);
  const BOOL inside = region.PtInRegion(pt);
  region.DeleteObject();
  return inside ? 1 : 0;
}

void CMapOb::GetRotatedRect(CMapOb* pAngleArea, CRectF* pRect) {
  if (!pRect) return;
  pRect->left = FLT_MAX;
  pRect->top = FLT_MAX;
  pRect->right = -FLT_MAX;
  pRect->bottom = -FLT_MAX;

  // Without an angle area the points are not turned.
  const Rotation rotation(pAngleArea ? pAngleArea->m_fAngle : 0.0f);
  for (const CPolygon* poly : m_aPolygons) {
    const int n = poly->GetSize();
    const CPoint* points = poly->GetData();
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(points[i].x);
      const float y = static_cast<float>(points[i].y);
      const float rx = rotation.RotatedX(x, y);
      const float ry = rotation.RotatedY(x, y);
      if (rx < pRect->left) pRect->left = rx;
      if (rx > pRect->right) pRect->right = rx;
      if (ry < pRect->top) pRect->top = ry;
      if (ry > pRect->bottom) pRect->bottom = ry;
    }
  }
}
