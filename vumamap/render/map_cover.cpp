// Whether a box of the page hides part of the map, tested in drawing coordinates.
#include "vumamap/render/internal/map_cover.h"

#include <algorithm>

#include "vumamap/render/internal/page_drawing.h"
#include "vumamap/render/internal/segment_clip.h"

namespace vuma::render::internal {

namespace {

// A box of drawing coordinates, edges included.
struct DrawingBox {
  double minX, maxX, minY, maxY;
};

DrawingBox ToDrawing(const MapFrame& map, const Rect& box) {
  return {map.DrawingX(box.x), map.DrawingX(box.Right()), map.DrawingY(box.Bottom()),
          map.DrawingY(box.y)};
}

// Whether some part of the segment a-b lies in the box.
bool SegmentMeets(const CPoint& a, const CPoint& b, const DrawingBox& box) {
  double t0 = 0;
  double t1 = 1;
  return ClipSegment(a.x, a.y, b.x, b.y, box, t0, t1);
}

// Whether a ray from (x, y) to the right crosses the edge a-b (half-open in y, so that a
// vertex on the ray counts once).
bool Crosses(const CPoint& a, const CPoint& b, double x, double y) {
  if ((a.y > y) == (b.y > y)) return false;
  const double at = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
  return at > x;
}

}  // namespace

bool CoversArea(const Scene& scene, const MapFrame& map, const Rect& page) {
  const DrawingBox box = ToDrawing(map, page);
  const double midX = (box.minX + box.maxX) / 2;
  const double midY = (box.minY + box.maxY) / 2;
  for (const SceneArea& area : scene.areas) {
    bool meets = false;
    bool inside = false;  // the middle of the box, by the even-odd rule
    ForEachRing(area, [&](const CPoint* points, int n) {
      for (int i = 0; i < n && !meets; ++i) {
        const CPoint& a = points[i];
        const CPoint& b = points[i + 1 < n ? i + 1 : 0];
        meets = SegmentMeets(a, b, box);
        if (Crosses(a, b, midX, midY)) inside = !inside;
      }
    });
    // No edge through the box: it lies wholly inside the area or wholly outside it.
    if (meets || inside) return true;
  }
  return false;
}

bool CoversInset(const Scene& scene, const MapFrame& map, const Rect& page) {
  for (const auto& frame : scene.insetFrames) {
    for (const Ring& ring : *frame) {
      if (ring.points.empty()) continue;
      double minX = ring.points[0].x, maxX = minX, minY = ring.points[0].y, maxY = minY;
      for (const CPoint& p : ring.points) {
        minX = std::min(minX, double(p.x));
        maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y));
        maxY = std::max(maxY, double(p.y));
      }
      const Rect inset{map.PageX(minX), map.PageY(maxY), (maxX - minX) * map.scale,
                       (maxY - minY) * map.scale};
      if (inset.Overlaps(page)) return true;
    }
  }
  return false;
}

}  // namespace vuma::render::internal
