// What the render tests share: the bundled North Carolina sample loaded into a thematic map
// (from a copy, so that a test may change its data), the colour the legend gives a value, and
// points of the drawn map in page coordinates: well inside an area, outside every area, and
// on a border two areas share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"

namespace rendertest {

// The sample, copied to a temporary folder, its data text changed by `edit` first.
struct Sample {
  vumatest::BoxRecorder boxes;  // the sample's state has no polygons of its own: a warning
  vumatest::TempDir dir;
  vuma::theme::ThematicMap map;
  std::vector<CMapOb*> areas;

  explicit Sample(const std::pair<std::string, std::string>& edit = {}) {
    const std::string sample = VUMAMAP_SAMPLE_DIR;
    std::string mdf = vumatest::ReadFile(sample + "/nc.mdf");
    if (!edit.first.empty()) {
      const auto at = mdf.find(edit.first);
      if (at == std::string::npos) throw std::runtime_error("no '" + edit.first + "' in nc.mdf");
      mdf.replace(at, edit.first.size(), edit.second);
    }
    dir.Write("nc.map", vumatest::ReadFile(sample + "/nc.map"));
    map.Load(dir.Write("nc.mdf", mdf), true, 0);
    areas = map.ApplyView({});
  }
};

// The colour of the legend row whose interval holds the value; the no-data row's for none.
inline COLORREF LegendColor(const std::vector<vuma::theme::LegendRow>& rows, double v) {
  COLORREF color = rows.back().color;
  for (std::size_t i = 0; i < rows.size() && !rows[i].noData; ++i) {
    const bool last = i + 1 == rows.size() || rows[i + 1].noData;
    if (v != NO_VALUE && rows[i].low <= v && (last || v < rows[i + 1].low)) color = rows[i].color;
  }
  return color;
}

struct PagePoint {
  double x = 0;
  double y = 0;
};

inline PagePoint OnPage(const vuma::render::MapFrame& frame, const CPoint& p) {
  return {frame.PageX(p.x), frame.PageY(p.y)};
}

inline double SegmentDistance(PagePoint p, PagePoint a, PagePoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The distance on the page from the point to the nearest edge of the area.
inline double EdgeDistance(const vuma::render::SceneArea& area, const vuma::render::MapFrame& frame,
                           PagePoint p) {
  double best = 1e300;
  for (const CPolygon* ring : area.rings) {
    for (int i = 0; i < ring->GetSize(); ++i) {
      const PagePoint a = OnPage(frame, ring->GetPoint(i));
      const PagePoint b = OnPage(frame, ring->GetPoint((i + 1) % ring->GetSize()));
      best = std::min(best, SegmentDistance(p, a, b));
    }
  }
  return best;
}

// The distance on the page from the point to the nearest edge of any area.
inline double EdgeDistance(const vuma::render::Scene& scene, const vuma::render::MapFrame& frame,
                           PagePoint p) {
  double best = 1e300;
  for (const auto& area : scene.areas) best = std::min(best, EdgeDistance(area, frame, p));
  return best;
}

// The drawing point under a page point.
inline CPoint ToDrawing(const vuma::render::MapFrame& frame, PagePoint p) {
  return CPoint(static_cast<LONG>(std::lround(frame.left + (p.x - frame.box.x) / frame.scale)),
                static_cast<LONG>(std::lround(frame.top - (p.y - frame.box.y) / frame.scale)));
}

// The page bounds of an area's rings.
inline vuma::render::Rect PageBounds(const vuma::render::SceneArea& area,
                                     const vuma::render::MapFrame& frame) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const CPolygon* ring : area.rings) {
    for (int i = 0; i < ring->GetSize(); ++i) {
      const PagePoint p = OnPage(frame, ring->GetPoint(i));
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A page point inside the area at least `margin` pixels from its edges, from a grid over
// its bounds; none when the area has no such point.
inline std::optional<PagePoint> PointInside(const vuma::render::MapFrame& frame,
                                            const vuma::render::SceneArea& area, double margin) {
  const vuma::render::Rect box = PageBounds(area, frame);
  for (int i = 1; i < 16; ++i) {
    for (int j = 1; j < 16; ++j) {
      // Pixel centres, so that the pixel sampled is the one the point names.
      const PagePoint p{std::floor(box.x + box.width * i / 16) + 0.5,
                        std::floor(box.y + box.height * j / 16) + 0.5};
      if (vuma::AreaContains(area.area, ToDrawing(frame, p)) &&
          EdgeDistance(area, frame, p) >= margin)
        return p;
    }
  }
  return std::nullopt;
}

// Midpoints of edges that two areas share (the same two drawing points in both), at least
// `length` pixels long on the page, so that the point is far from where borders meet.
inline std::vector<PagePoint> SharedBorderPoints(const vuma::render::Scene& scene,
                                                 const vuma::render::MapFrame& frame,
                                                 double length) {
  std::map<std::pair<std::pair<LONG, LONG>, std::pair<LONG, LONG>>, int> owners;
  std::vector<PagePoint> points;
  for (std::size_t a = 0; a < scene.areas.size(); ++a) {
    for (const CPolygon* ring : scene.areas[a].rings) {
      for (int i = 0; i < ring->GetSize(); ++i) {
        const CPoint& p = ring->GetPoint(i);
        const CPoint& q = ring->GetPoint((i + 1) % ring->GetSize());
        const std::pair<LONG, LONG> from(p.x, p.y);
        const std::pair<LONG, LONG> to(q.x, q.y);
        const auto key = from < to ? std::pair(from, to) : std::pair(to, from);
        auto [it, fresh] = owners.emplace(key, static_cast<int>(a));
        if (fresh || it->second == static_cast<int>(a)) continue;
        const PagePoint pp = OnPage(frame, p);
        const PagePoint pq = OnPage(frame, q);
        if (std::hypot(pq.x - pp.x, pq.y - pp.y) >= length)
          points.push_back({(pp.x + pq.x) / 2, (pp.y + pq.y) / 2});
      }
    }
  }
  return points;
}

}  // namespace rendertest
