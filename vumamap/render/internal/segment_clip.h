// A segment clipped to an upright box, for the parts of a picture that are cut to the map
// (graticule lines) or ask what a box of the page hides (the scale bar's place).
#pragma once

#include <algorithm>

namespace vuma::render::internal {

// The part of the segment from (ax, ay) to (bx, by) (t from 0 to 1) inside the box (minX,
// maxX, minY, maxY; edges included), as [t0, t1]; false when it misses the box. The segment
// is clipped to the box's four edges in turn (Liang and Barsky).
template <class Box>
bool ClipSegment(double ax, double ay, double bx, double by, const Box& box, double& t0,
                 double& t1) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - box.minX, box.maxX - ax, ay - box.minY, box.maxY - ay};
  t0 = 0;
  t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this edge and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace vuma::render::internal
