// Label placement: the inscribed circle of each area with GEOS, then greedily, roomiest area
// first, a padded box around its centre kept when the area contains it and no kept box
// overlaps it (a grid of cells finds the neighbours).
#include "vumamap/render/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "vumamap/render/internal/geos.h"

namespace vuma::render {

namespace {

struct Box {
  double minX, minY, maxX, maxY;
  bool Overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
};

struct Candidate {
  std::size_t request;
  double x, y, radius;
  double width, height;  // the text's box
};

// The boxes kept so far, by the grid cells they cover.
class BoxGrid {
 public:
  explicit BoxGrid(double cell) : m_cell(cell) {}

  bool Overlaps(const Box& box) const {
    bool hit = false;
    ForCells(box, [&](long long key) {
      const auto found = m_cells.find(key);
      if (found == m_cells.end()) return;
      for (std::size_t i : found->second) hit = hit || m_boxes[i].Overlaps(box);
    });
    return hit;
  }

  void Add(const Box& box) {
    const std::size_t index = m_boxes.size();
    m_boxes.push_back(box);
    ForCells(box, [&](long long key) { m_cells[key].push_back(index); });
  }

 private:
  template <class Visit>
  void ForCells(const Box& box, Visit visit) const {
    const long long x0 = static_cast<long long>(std::floor(box.minX / m_cell));
    const long long x1 = static_cast<long long>(std::floor(box.maxX / m_cell));
    const long long y0 = static_cast<long long>(std::floor(box.minY / m_cell));
    const long long y1 = static_cast<long long>(std::floor(box.maxY / m_cell));
    for (long long x = x0; x <= x1; ++x) {
      for (long long y = y0; y <= y1; ++y) visit(x * 0x100000000LL + y);
    }
  }

  double m_cell;
  std::vector<Box> m_boxes;
  std::unordered_map<long long, std::vector<std::size_t>> m_cells;
};

double RingArea(const geos::RingView& ring) {
  double twice = 0;
  for (int i = 0, j = ring.size - 1; i < ring.size; j = i++) {
    twice += static_cast<double>(ring.points[j].x) * ring.points[i].y -
             static_cast<double>(ring.points[i].x) * ring.points[j].y;
  }
  return std::fabs(twice) / 2;
}

// Whether every point of `inner` lies within the bounding box of `outer`.
bool WithinBox(const geos::RingView& inner, const geos::RingView& outer) {
  LONG minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (int i = 0; i < outer.size; ++i) {
    minX = std::min(minX, outer.points[i].x);
    maxX = std::max(maxX, outer.points[i].x);
    minY = std::min(minY, outer.points[i].y);
    maxY = std::max(maxY, outer.points[i].y);
  }
  for (int i = 0; i < inner.size; ++i) {
    const CPoint& p = inner.points[i];
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
  }
  return true;
}

// The piece of an area a label goes in: its largest outer ring, with the holes inside it,
// simplified to `tolerance`. A label sits in one piece, and the largest holds the largest
// circle but for odd shapes; taking it alone spares uniting an area's islands, and detail
// finer than the tolerance (half a pixel) changes no label but costs the checks. Linear in
// the points, then O(n log n) in what the simplification keeps.
geos::Geometry LabelPiece(const geos::Context& geos, const std::vector<geos::RingView>& rings,
                          double tolerance) {
  const geos::RingView* largest = nullptr;
  double largestArea = -1;
  for (const geos::RingView& ring : rings) {
    if (ring.hole) continue;
    const double area = RingArea(ring);
    if (area > largestArea) {
      largest = &ring;
      largestArea = area;
    }
  }
  if (!largest) return nullptr;
  std::vector<geos::RingView> holes;
  for (const geos::RingView& ring : rings) {
    if (ring.hole && WithinBox(ring, *largest)) holes.push_back(ring);
  }
  return geos.PolygonOf(*largest, holes, tolerance);
}

}  // namespace

std::vector<Label> PlaceLabels(const std::vector<LabelRequest>& requests, double unitsPerPixel,
                               const TextMeasure& measure) {
  std::vector<Label> labels;
  if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) return labels;
  const geos::Context geos;
  const double pad = kLabelPadding * unitsPerPixel;
  const double tolerance = 0.5 * unitsPerPixel;

  std::vector<geos::Geometry> areas(requests.size());
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const LabelRequest& r = requests[i];
    if (r.text.empty()) continue;
    std::vector<geos::RingView> rings;
    if (r.outline) {
      for (const Ring& ring : *r.outline)
        rings.push_back({ring.points.data(), static_cast<int>(ring.points.size()), ring.hole});
    } else {
      for (const CPolygon* ring : r.rings)
        rings.push_back({ring->GetData(), ring->GetSize(), ring->IsHole() != 0});
    }
    geos::Geometry area = LabelPiece(geos, rings, tolerance);
    if (!area || GEOSisEmpty_r(geos.Handle(), area.get()) == 1) continue;
    const geos::Geometry circle =
        geos.Own(GEOSMaximumInscribedCircle_r(geos.Handle(), area.get(), tolerance));
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.Handle(), circle.get());
    double cx = 0, cy = 0, ex = 0, ey = 0;
    if (!seq || !GEOSCoordSeq_getXY_r(geos.Handle(), seq, 0, &cx, &cy) ||
        !GEOSCoordSeq_getXY_r(geos.Handle(), seq, 1, &ex, &ey))
      continue;
    const TextSize size = measure(r.text);
    candidates.push_back({i, cx, cy, std::hypot(ex - cx, ey - cy), size.width * unitsPerPixel,
                          size.height * unitsPerPixel});
    areas[i] = std::move(area);
  }
  if (candidates.empty()) return labels;

  // Roomiest first; the request order breaks ties, so that the result does not depend on the
  // sort.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.radius != b.radius ? a.radius > b.radius : a.request < b.request;
  });
  double cell = 0;
  for (const Candidate& c : candidates) cell = std::max(cell, c.height + 2 * pad);
  BoxGrid kept(4 * cell);

  for (const Candidate& c : candidates) {
    const Box box{c.x - c.width / 2 - pad, c.y - c.height / 2 - pad, c.x + c.width / 2 + pad,
                  c.y + c.height / 2 + pad};
    // A box that holds a circle larger than the area's largest cannot lie inside the area.
    const double inner = std::min(box.maxX - box.minX, box.maxY - box.minY) / 2;
    if (inner > c.radius + tolerance) continue;
    if (kept.Overlaps(box)) continue;
    const geos::Geometry rect =
        geos.Own(GEOSGeom_createRectangle_r(geos.Handle(), box.minX, box.minY, box.maxX, box.maxY));
    const char inside = GEOSContains_r(geos.Handle(), areas[c.request].get(), rect.get());
    if (inside == 2) geos.Fail();
    if (inside != 1) continue;
    kept.Add(box);
    labels.push_back({c.request, requests[c.request].text, c.x, c.y, c.width, c.height});
  }
  std::sort(labels.begin(), labels.end(),
            [](const Label& a, const Label& b) { return a.request < b.request; });
  return labels;
}

}  // namespace vuma::render
