// Point reduction of rings.
#include "vumamap/web/ring_reduction.h"

#include <cmath>

namespace vuma::web {

namespace {

// The nearest grid line to v, in whole drawing units.
LONG Snap(LONG v, double cell) {
  return static_cast<LONG>(std::llround(std::round(v / cell) * cell));
}

// The points snapped to the grid, none equal to the one before it.
std::vector<CPoint> Snapped(const CPoint* points, std::size_t n, double cell) {
  if (!(cell >= 1.0)) cell = 1.0;
  const bool exact = cell == 1.0;
  std::vector<CPoint> out;
  for (std::size_t i = 0; i < n; ++i) {
    const CPoint p = exact ? points[i] : CPoint(Snap(points[i].x, cell), Snap(points[i].y, cell));
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<CPoint> ReduceRing(const CPolygon& ring, double cell) {
  return ReduceRing(ring.GetData(), ring.GetSize(), cell);
}

std::vector<CPoint> ReduceRing(const CPoint* points, int n, double cell) {
  std::vector<CPoint> out = Snapped(points, n > 0 ? static_cast<std::size_t>(n) : 0, cell);
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  if (out.size() < 3) out.clear();
  return out;
}

std::vector<CPoint> ReduceLine(const std::vector<CPoint>& line, double cell) {
  std::vector<CPoint> out = Snapped(line.data(), line.size(), cell);
  if (out.size() < 2) out.clear();
  return out;
}

}  // namespace vuma::web
