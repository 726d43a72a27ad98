// Rings simplified to a tolerance, their shared arcs once each.
#include "vumamap/view/simplified_rings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "vumamap/platform/internal/worker_team.h"

namespace vuma {

namespace {

// An arc halves its tolerance for each refinement; at this many it keeps every point.
constexpr int kExactLevel = 6;
// Tasks per thread, so that arcs of unequal lengths spread evenly.
constexpr std::size_t kTasksPerThread = 8;

double DistanceSquared(const CPoint& p, const CPoint& a, const CPoint& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double px = static_cast<double>(p.x) - a.x;
  const double py = static_cast<double>(p.y) - a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? (px * dx + py * dy) / len : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = px - t * dx;
  const double ey = py - t * dy;
  return ex * ex + ey * ey;
}

// Douglas-Peucker on the points of one arc: its ends kept, and for an arc that ends where it
// starts, the point farthest from that end as well.
void Simplify(const std::vector<CPoint>& pts, double tolerance, std::vector<CPoint>& out) {
  out.clear();
  const int n = static_cast<int>(pts.size());
  if (n <= 2 || tolerance <= 0) {
    out = pts;
    return;
  }
  std::vector<char> keep(static_cast<std::size_t>(n), 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<int, int>> stack;
  if (pts.front() == pts.back()) {
    int far = 1;
    double best = -1;
    for (int i = 1; i < n - 1; ++i) {
      const double d = DistanceSquared(pts[i], pts[0], pts[0]);
      if (d > best) best = d, far = i;
    }
    keep[static_cast<std::size_t>(far)] = 1;
    stack = {{0, far}, {far, n - 1}};
  } else {
    stack = {{0, n - 1}};
  }
  const double limit = tolerance * tolerance;
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    int far = -1;
    double best = limit;
    for (int i = a + 1; i < b; ++i) {
      const double d = DistanceSquared(pts[i], pts[a], pts[b]);
      if (d > best) best = d, far = i;
    }
    if (far < 0) continue;
    keep[static_cast<std::size_t>(far)] = 1;
    stack.emplace_back(a, far);
    stack.emplace_back(far, b);
  }
  for (int i = 0; i < n; ++i) {
    if (keep[static_cast<std::size_t>(i)]) out.push_back(pts[static_cast<std::size_t>(i)]);
  }
}

// Whether the closed arc fits in the tolerance on both sides.
bool Tiny(const SharedArcs& arcs, const Arc& arc, double tolerance) {
  CPoint lo = arcs.PointOf(arc, 0);
  CPoint hi = lo;
  for (int k = 1; k < arc.count; ++k) {
    const CPoint p = arcs.PointOf(arc, k);
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
  }
  return hi.x - static_cast<double>(lo.x) < tolerance && hi.y - static_cast<double>(lo.y) < tolerance;
}

int Sign(__int128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int Orient(const CPoint& a, const CPoint& b, const CPoint& c) {
  const __int128 cross = static_cast<__int128>(static_cast<long long>(b.x) - a.x) * (c.y - static_cast<long long>(a.y)) -
                         static_cast<__int128>(static_cast<long long>(b.y) - a.y) * (c.x - static_cast<long long>(a.x));
  return Sign(cross);
}

// Whether c, collinear with a and b, lies on the segment between them.
bool Within(const CPoint& a, const CPoint& b, const CPoint& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

struct Segment {
  CPoint a;
  CPoint b;
  int arc;
};

// Whether two segments meet anywhere but at an end they share (where they may meet only
// when they leave it in different directions).
bool Conflict(const Segment& s, const Segment& t) {
  const bool aa = s.a == t.a, ab = s.a == t.b, ba = s.b == t.a, bb = s.b == t.b;
  if ((aa && bb) || (ab && ba)) return true;  // the same segment twice
  if (aa || ab || ba || bb) {
    const CPoint& shared = aa || ab ? s.a : s.b;
    const CPoint& u = aa || ab ? s.b : s.a;
    const CPoint& v = aa || ba ? t.b : t.a;
    if (Orient(shared, u, v) != 0) return false;
    const long long dot = (static_cast<long long>(u.x) - shared.x) * (v.x - shared.x) +
                          (static_cast<long long>(u.y) - shared.y) * (v.y - shared.y);
    return dot > 0;
  }
  const int o1 = Orient(s.a, s.b, t.a), o2 = Orient(s.a, s.b, t.b);
  const int o3 = Orient(t.a, t.b, s.a), o4 = Orient(t.a, t.b, s.b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  // One touching the other.
  return (o1 == 0 && Within(s.a, s.b, t.a)) || (o2 == 0 && Within(s.a, s.b, t.b)) ||
         (o3 == 0 && Within(t.a, t.b, s.a)) || (o4 == 0 && Within(t.a, t.b, s.b));
}

// The arcs whose segments conflict with others, each once, ascending. A grid of about one
// segment per cell keeps the comparisons to segments that come near each other.
std::vector<int> CrossingArcs(const std::vector<std::vector<CPoint>>& kept,
                              const std::vector<char>& dropped, WorkerTeam& team) {
  std::vector<Segment> segments;
  long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
  for (std::size_t a = 0; a < kept.size(); ++a) {
    if (dropped[a]) continue;
    const std::vector<CPoint>& pts = kept[a];
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (pts[i] == pts[i + 1]) continue;
      segments.push_back({pts[i], pts[i + 1], static_cast<int>(a)});
      x0 = std::min<long long>(x0, pts[i].x), x1 = std::max<long long>(x1, pts[i].x);
      y0 = std::min<long long>(y0, pts[i].y), y1 = std::max<long long>(y1, pts[i].y);
    }
  }
  if (segments.size() < 2) return {};
  const double w = static_cast<double>(x1 - x0) + 1, h = static_cast<double>(y1 - y0) + 1;
  double cell = std::max(1.0, std::sqrt(w * h / static_cast<double>(segments.size())));
  cell = std::max({cell, w / 32768, h / 32768});
  const auto column = [&](double x) { return static_cast<long long>((x - x0) / cell); };
  const long long columns = column(static_cast<double>(x1)) + 1;
  // Every cell a segment passes through, column by column.
  std::vector<std::pair<long long, int>> cells;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const Segment& g = segments[s];
    const double ax = g.a.x, ay = g.a.y, bx = g.b.x, by = g.b.y;
    const long long c0 = column(std::min(ax, bx)), c1 = column(std::max(ax, bx));
    for (long long c = c0; c <= c1; ++c) {
      double lo = std::min(ay, by), hi = std::max(ay, by);
      if (ax != bx) {
        const double left = std::max(std::min(ax, bx), x0 + c * cell);
        const double right = std::min(std::max(ax, bx), x0 + (c + 1) * cell);
        const double ya = ay + (by - ay) * (left - ax) / (bx - ax);
        const double yb = ay + (by - ay) * (right - ax) / (bx - ax);
        lo = std::max(lo, std::min(ya, yb) - 1), hi = std::min(hi, std::max(ya, yb) + 1);
      }
      const long long r0 = static_cast<long long>((lo - y0) / cell);
      const long long r1 = static_cast<long long>((hi - y0) / cell);
      for (long long r = r0; r <= r1; ++r) cells.emplace_back(r * columns + c, static_cast<int>(s));
    }
  }
  std::sort(cells.begin(), cells.end());
  std::vector<std::size_t> groups;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 0 || cells[i].first != cells[i - 1].first) groups.push_back(i);
  }
  groups.push_back(cells.size());
  const std::size_t nGroups = groups.size() - 1;
  const std::size_t tasks = std::min(nGroups, static_cast<std::size_t>(team.Size()) * kTasksPerThread);
  std::vector<std::vector<int>> found(tasks);
  team.Run(tasks, [&](std::size_t task) {
    for (std::size_t g = nGroups * task / tasks; g < nGroups * (task + 1) / tasks; ++g) {
      for (std::size_t i = groups[g]; i < groups[g + 1]; ++i) {
        const Segment& s = segments[static_cast<std::size_t>(cells[i].second)];
        for (std::size_t j = i + 1; j < groups[g + 1]; ++j) {
          const Segment& t = segments[static_cast<std::size_t>(cells[j].second)];
          if (Conflict(s, t)) {
            found[task].push_back(s.arc);
            found[task].push_back(t.arc);
          }
        }
      }
    }
  });
  std::vector<int> arcs;
  for (const std::vector<int>& f : found) arcs.insert(arcs.end(), f.begin(), f.end());
  std::sort(arcs.begin(), arcs.end());
  arcs.erase(std::unique(arcs.begin(), arcs.end()), arcs.end());
  return arcs;
}

// The ring put together from its arcs as simplified, each arc's last point left to the next.
std::vector<CPoint> Assemble(const std::vector<ArcUse>& uses,
                             const std::vector<std::vector<CPoint>>& kept) {
  std::vector<CPoint> ring;
  const auto add = [&](const CPoint& p) {
    if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
  };
  for (const ArcUse& use : uses) {
    const std::vector<CPoint>& pts = kept[static_cast<std::size_t>(use.arc)];
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) add(use.reversed ? pts[n - 1 - i] : pts[i]);
  }
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  return ring;
}

}  // namespace

SimplifiedRings::SimplifiedRings(std::shared_ptr<const SharedArcs> arcs, double tolerance)
    : m_arcs(std::move(arcs)), m_tolerance(std::max(tolerance, 0.5)) {
  const SharedArcs& sa = *m_arcs;
  const std::vector<Arc>& list = sa.Arcs();
  const std::size_t nArcs = list.size();
  std::vector<int> level(nArcs, 0);
  std::vector<char> dropped(nArcs, 0);
  for (std::size_t a = 0; a < nArcs; ++a)
    dropped[a] = list[a].closed && Tiny(sa, list[a], m_tolerance) ? 1 : 0;
  std::vector<std::vector<CPoint>> kept(nArcs);
  std::vector<int> pending(nArcs);
  for (std::size_t a = 0; a < nArcs; ++a) pending[a] = static_cast<int>(a);
  WorkerTeam team(ThreadCount());
  std::vector<char> refined(nArcs, 0);
  while (!pending.empty()) {
    const std::size_t tasks =
        std::min(pending.size(), static_cast<std::size_t>(team.Size()) * kTasksPerThread);
    team.Run(tasks, [&](std::size_t task) {
      std::vector<CPoint> pts;
      for (std::size_t i = pending.size() * task / tasks; i < pending.size() * (task + 1) / tasks; ++i) {
        const auto a = static_cast<std::size_t>(pending[i]);
        if (dropped[a]) continue;
        pts.resize(static_cast<std::size_t>(list[a].count));
        for (int k = 0; k < list[a].count; ++k) pts[static_cast<std::size_t>(k)] = sa.PointOf(list[a], k);
        const double tol = level[a] >= kExactLevel ? 0.0 : m_tolerance / (1 << level[a]);
        Simplify(pts, tol, kept[a]);
      }
    });
    // Refine what breaks: a ring under three points, segments that cross or touch.
    std::vector<int> worse;
    for (int r = 0; r < sa.NumRings(); ++r) {
      const std::vector<ArcUse>& uses = sa.ArcsOf(r);
      if (uses.empty() || std::any_of(uses.begin(), uses.end(), [&](const ArcUse& u) {
            return dropped[static_cast<std::size_t>(u.arc)] != 0;
          }))
        continue;
      if (Assemble(uses, kept).size() < 3) {
        for (const ArcUse& u : uses) worse.push_back(u.arc);
      }
    }
    const std::vector<int> crossing = CrossingArcs(kept, dropped, team);
    worse.insert(worse.end(), crossing.begin(), crossing.end());
    std::sort(worse.begin(), worse.end());
    worse.erase(std::unique(worse.begin(), worse.end()), worse.end());
    pending.clear();
    for (int a : worse) {
      if (level[static_cast<std::size_t>(a)] >= kExactLevel) continue;
      ++level[static_cast<std::size_t>(a)];
      refined[static_cast<std::size_t>(a)] = 1;
      pending.push_back(a);
    }
  }
  m_refined = static_cast<int>(std::count(refined.begin(), refined.end(), 1));
  m_points.resize(static_cast<std::size_t>(sa.NumRings()));
  for (int r = 0; r < sa.NumRings(); ++r) {
    const std::vector<ArcUse>& uses = sa.ArcsOf(r);
    const CPolygon& ring = sa.Ring(r);
    m_given += ring.GetSize();
    m_index.emplace(&ring, r);
    std::vector<CPoint>& out = m_points[static_cast<std::size_t>(r)];
    if (uses.empty()) {
      out.assign(ring.GetData(), ring.GetData() + ring.GetSize());
    } else if (std::any_of(uses.begin(), uses.end(), [&](const ArcUse& u) {
                 return dropped[static_cast<std::size_t>(u.arc)] != 0;
               })) {
      ++m_dropped;
    } else {
      out = Assemble(uses, kept);
    }
    m_kept += static_cast<long long>(out.size());
  }
}

const std::vector<CPoint>* SimplifiedRings::Find(const CPolygon* ring) const {
  const auto found = m_index.find(ring);
  return found == m_index.end() ? nullptr : &m_points[static_cast<std::size_t>(found->second)];
}

}  // namespace vuma
