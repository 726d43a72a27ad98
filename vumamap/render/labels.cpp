// Label placement: the inscribed circle of each area with GEOS, then greedily, roomiest area
// first, a padded box around its centre kept when the area contains it and no kept box
// overlaps it (a grid of cells finds the neighbours).
#include "vumamap/render/labels.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

double EstimatedTextWidth(const std::string& text, double fontSize) {
  std::size_t characters = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++characters;  // continuation bytes are not characters
  }
  return 0.6 * fontSize * static_cast<double>(characters);
}

std::vector<Label> PlaceLabels(const std::vector<LabelRequest>& requests, double unitsPerPixel,
                               const TextWidth& width, const LabelStyle& style) {
  std::vector<Label> labels;
  if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) return labels;
  const geos::Context geos;
  const double pad = style.padding * unitsPerPixel;
  const double tolerance = 0.5 * unitsPerPixel;

  std::vector<geos::Geometry> areas(requests.size());
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const LabelRequest& r = requests[i];
    if (r.text.empty() || !r.outline || r.outline->empty()) continue;
    std::vector<geos::RingView> rings;
    for (const Ring& ring : *r.outline)
      rings.push_back({ring.points.data(), static_cast<int>(ring.points.size()), ring.hole});
    geos::Geometry area = geos.AreaOf(rings);
    if (GEOSisEmpty_r(geos.Handle(), area.get()) == 1) continue;
    const geos::Geometry circle =
        geos.Own(GEOSMaximumInscribedCircle_r(geos.Handle(), area.get(), tolerance));
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.Handle(), circle.get());
    double cx = 0, cy = 0, ex = 0, ey = 0;
    if (!seq || !GEOSCoordSeq_getXY_r(geos.Handle(), seq, 0, &cx, &cy) ||
        !GEOSCoordSeq_getXY_r(geos.Handle(), seq, 1, &ex, &ey))
      continue;
    const double w = width(r.text, style.fontSize) * unitsPerPixel;
    const double h = 1.2 * style.fontSize * unitsPerPixel;
    candidates.push_back({i, cx, cy, std::hypot(ex - cx, ey - cy), w, h});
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
