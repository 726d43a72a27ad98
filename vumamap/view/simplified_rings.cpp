// Rings simplified to a tolerance, their shared arcs once each.
#include "vumamap/view/simplified_rings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "vumamap/platform/worker_team.h"

namespace vuma {

namespace {

// An arc halves its tolerance for each refinement; at this many it keeps every point.
constexpr int kExactLevel = 6;
// Tasks per thread, so that arcs of unequal lengths spread evenly.
constexpr std::size_t kTasksPerThread = 8;

// A segment to measure points against, its parts worked out once.
struct Chord {
  Chord(const CPoint& from, const CPoint& to)
      : ax(from.x), ay(from.y), dx(static_cast<double>(to.x) - from.x),
        dy(static_cast<double>(to.y) - from.y), len(dx * dx + dy * dy) {}
  // The squared distance from p to the segment.
  double DistanceSquared(const CPoint& p) const {
    const double px = p.x - ax;
    const double py = p.y - ay;
    const double along = px * dx + py * dy;
    if (along <= 0 || len == 0) return px * px + py * py;
    if (along >= len) {
      const double ex = px - dx, ey = py - dy;
      return ex * ex + ey * ey;
    }
    const double cross = px * dy - py * dx;
    return cross * cross / len;
  }
  double ax, ay, dx, dy, len;
};

// Douglas-Peucker between points a and b of an arc: the indices of the points kept strictly
// between them, ascending. 0 keeps every point.
std::vector<int> Between(const std::vector<CPoint>& pts, int a, int b, double tolerance) {
  std::vector<int> kept;
  if (tolerance <= 0) {
    for (int i = a + 1; i < b; ++i) kept.push_back(i);
    return kept;
  }
  const double limit = tolerance * tolerance;
  std::vector<std::pair<int, int>> stack = {{a, b}};
  while (!stack.empty()) {
    const auto [from, to] = stack.back();
    stack.pop_back();
    int far = -1;
    double best = limit;
    const Chord chord(pts[static_cast<std::size_t>(from)], pts[static_cast<std::size_t>(to)]);
    for (int i = from + 1; i < to; ++i) {
      const double d = chord.DistanceSquared(pts[static_cast<std::size_t>(i)]);
      if (d > best) best = d, far = i;
    }
    if (far < 0) continue;
    kept.push_back(far);
    stack.emplace_back(from, far);
    stack.emplace_back(far, to);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// The points an arc keeps, as indices of its points: its ends, for an arc that ends where it
// starts the point farthest from that end, and what Douglas-Peucker keeps between them.
std::vector<int> Simplify(const std::vector<CPoint>& pts, double tolerance) {
  const int last = static_cast<int>(pts.size()) - 1;
  std::vector<int> anchors = {0, last};
  if (pts.front() == pts.back() && last > 1) {
    int far = 1;
    double best = -1;
    const Chord end(pts[0], pts[0]);
    for (int i = 1; i < last; ++i) {
      const double d = end.DistanceSquared(pts[static_cast<std::size_t>(i)]);
      if (d > best) best = d, far = i;
    }
    anchors = {0, far, last};
  }
  std::vector<int> kept = {0};
  for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
    const std::vector<int> inner = Between(pts, anchors[k], anchors[k + 1], tolerance);
    kept.insert(kept.end(), inner.begin(), inner.end());
    kept.push_back(anchors[k + 1]);
  }
  return kept;
}

// Whether the points fit in the tolerance on both sides.
bool Tiny(const std::vector<CPoint>& pts, double tolerance) {
  CPoint lo = pts.front();
  CPoint hi = lo;
  for (const CPoint& p : pts) {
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
  int span;  // the segment's place among the arc's kept points
};

// A span of an arc: between its kept points `span` and `span` + 1.
using Span = std::pair<int, int>;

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

// The spans of the arcs whose segments conflict with others, each once, ascending; pairs of
// segments neither of which is in a changed arc were looked at before and are skipped. A
// grid of cells about twice the mean segment long keeps the comparisons to segments that
// come near each other.
std::vector<Span> CrossingSpans(const std::vector<std::vector<CPoint>>& kept,
                                const std::vector<char>& dropped, const std::vector<char>& changed,
                                WorkerTeam& team) {
  std::vector<Segment> segments;
  long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
  double length = 0;
  for (std::size_t a = 0; a < kept.size(); ++a) {
    if (dropped[a]) continue;
    const std::vector<CPoint>& pts = kept[a];
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (pts[i] == pts[i + 1]) continue;
      segments.push_back({pts[i], pts[i + 1], static_cast<int>(a), static_cast<int>(i)});
      const double dx = static_cast<double>(pts[i + 1].x) - pts[i].x;
      const double dy = static_cast<double>(pts[i + 1].y) - pts[i].y;
      length += std::sqrt(dx * dx + dy * dy);
      x0 = std::min<long long>(x0, std::min(pts[i].x, pts[i + 1].x));
      x1 = std::max<long long>(x1, std::max(pts[i].x, pts[i + 1].x));
      y0 = std::min<long long>(y0, std::min(pts[i].y, pts[i + 1].y));
      y1 = std::max<long long>(y1, std::max(pts[i].y, pts[i + 1].y));
    }
  }
  if (segments.size() < 2) return {};
  const double w = static_cast<double>(x1 - x0) + 1, h = static_cast<double>(y1 - y0) + 1;
  const double cell =
      std::max({1.0, 2 * length / static_cast<double>(segments.size()), w / 32768, h / 32768});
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
  std::vector<std::vector<Span>> found(tasks);
  team.Run(tasks, [&](std::size_t task) {
    for (std::size_t g = nGroups * task / tasks; g < nGroups * (task + 1) / tasks; ++g) {
      for (std::size_t i = groups[g]; i < groups[g + 1]; ++i) {
        const Segment& s = segments[static_cast<std::size_t>(cells[i].second)];
        for (std::size_t j = i + 1; j < groups[g + 1]; ++j) {
          const Segment& t = segments[static_cast<std::size_t>(cells[j].second)];
          if (!changed[static_cast<std::size_t>(s.arc)] && !changed[static_cast<std::size_t>(t.arc)])
            continue;
          if (Conflict(s, t)) {
            found[task].emplace_back(s.arc, s.span);
            found[task].emplace_back(t.arc, t.span);
          }
        }
      }
    }
  });
  std::vector<Span> spans;
  for (const std::vector<Span>& f : found) spans.insert(spans.end(), f.begin(), f.end());
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  return spans;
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

// What an arc keeps: the indices of its points kept, and for the span after each, how often
// its tolerance was halved.
struct ArcState {
  std::vector<int> kept;
  std::vector<unsigned char> level;
  bool refined = false;
};

// Keeps more points in the spans of the arc (ascending): each span's tolerance halved, or
// every point of it once halved kExactLevel times.
void Refine(const SharedArcs& arcs, const Arc& arc, const std::vector<int>& spans,
            double tolerance, ArcState& state) {
  std::vector<CPoint> pts;
  arcs.CopyPoints(arc, pts);
  for (auto j = spans.rbegin(); j != spans.rend(); ++j) {
    const auto at = static_cast<std::size_t>(*j);
    const int level = state.level[at] + 1;
    const double tol = level >= kExactLevel ? 0.0 : tolerance / (1 << level);
    const std::vector<int> inner = Between(pts, state.kept[at], state.kept[at + 1], tol);
    state.level[at] = static_cast<unsigned char>(std::min(level, kExactLevel));
    state.kept.insert(state.kept.begin() + static_cast<std::ptrdiff_t>(at) + 1, inner.begin(), inner.end());
    state.level.insert(state.level.begin() + static_cast<std::ptrdiff_t>(at) + 1, inner.size(),
                       state.level[at]);
  }
  state.refined = true;
}

}  // namespace

SimplifiedRings::SimplifiedRings(std::shared_ptr<const SharedArcs> arcs, double tolerance)
    : m_arcs(std::move(arcs)), m_tolerance(std::max(tolerance, 0.5)) {
  const SharedArcs& sa = *m_arcs;
  const std::vector<Arc>& list = sa.Arcs();
  const std::size_t nArcs = list.size();
  std::vector<char> dropped(nArcs, 0);
  std::vector<ArcState> states(nArcs);
  std::vector<std::vector<CPoint>> kept(nArcs);
  const auto points = [&](std::size_t a) {
    kept[a].clear();
    for (int k : states[a].kept) kept[a].push_back(sa.PointOf(list[a], k));
  };
  WorkerTeam team(ThreadCount());
  const auto tasksFor = [&](std::size_t n) {
    return std::min(n, static_cast<std::size_t>(team.Size()) * kTasksPerThread);
  };
  const std::size_t first = tasksFor(nArcs);
  team.Run(first, [&](std::size_t task) {
    std::vector<CPoint> pts;
    for (std::size_t a = nArcs * task / first; a < nArcs * (task + 1) / first; ++a) {
      sa.CopyPoints(list[a], pts);
      if (list[a].closed && Tiny(pts, m_tolerance)) {
        dropped[a] = 1;
        continue;
      }
      states[a].kept = Simplify(pts, m_tolerance);
      states[a].level.assign(states[a].kept.size() - 1, 0);
      points(a);
    }
  });
  std::vector<char> changed(nArcs, 1);
  for (;;) {
    // What breaks: a ring under three points, segments that cross or touch.
    std::vector<Span> worse = CrossingSpans(kept, dropped, changed, team);
    for (int r = 0; r < sa.NumRings(); ++r) {
      const std::vector<ArcUse>& uses = sa.ArcsOf(r);
      const auto is = [&](const std::vector<char>& flags) {
        return [&flags](const ArcUse& u) { return flags[static_cast<std::size_t>(u.arc)] != 0; };
      };
      if (uses.empty() || std::none_of(uses.begin(), uses.end(), is(changed)) ||
          std::any_of(uses.begin(), uses.end(), is(dropped)))
        continue;
      if (Assemble(uses, kept).size() >= 3) continue;
      for (const ArcUse& u : uses) {
        for (std::size_t j = 0; j + 1 < states[static_cast<std::size_t>(u.arc)].kept.size(); ++j)
          worse.emplace_back(u.arc, static_cast<int>(j));
      }
    }
    std::sort(worse.begin(), worse.end());
    worse.erase(std::unique(worse.begin(), worse.end()), worse.end());
    // The spans that can still keep more, arc by arc.
    std::vector<std::pair<int, std::vector<int>>> work;
    for (const Span& span : worse) {
      const ArcState& st = states[static_cast<std::size_t>(span.first)];
      const auto j = static_cast<std::size_t>(span.second);
      if (st.level[j] >= kExactLevel || st.kept[j + 1] - st.kept[j] < 2) continue;
      if (work.empty() || work.back().first != span.first) work.emplace_back(span.first, std::vector<int>());
      work.back().second.push_back(span.second);
    }
    if (work.empty()) break;
    std::fill(changed.begin(), changed.end(), 0);
    const std::size_t tasks = tasksFor(work.size());
    team.Run(tasks, [&](std::size_t task) {
      for (std::size_t w = work.size() * task / tasks; w < work.size() * (task + 1) / tasks; ++w) {
        const auto a = static_cast<std::size_t>(work[w].first);
        Refine(sa, list[a], work[w].second, m_tolerance, states[a]);
        points(a);
      }
    });
    for (const auto& w : work) changed[static_cast<std::size_t>(w.first)] = 1;
  }
  m_refined = static_cast<int>(
      std::count_if(states.begin(), states.end(), [](const ArcState& st) { return st.refined; }));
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
