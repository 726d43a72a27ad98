// The shared arcs of a set of rings.
#include "vumamap/view/shared_arcs.h"

#include <algorithm>
#include <tuple>

#include "vumamap/platform/worker_team.h"

namespace vuma {

namespace {

// A point as one number that orders points by x and then y.
unsigned long long Key(const CPoint& p) {
  return (static_cast<unsigned long long>(static_cast<std::uint32_t>(p.x) ^ 0x80000000u) << 32) |
         (static_cast<std::uint32_t>(p.y) ^ 0x80000000u);
}

struct Box {
  LONG x0, y0, x1, y1;
  bool Holds(const CPoint& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// One pass of a ring through a point that another ring may share: the point and the two
// neighbours it has there, as an unordered pair.
struct Pass {
  unsigned long long point;
  unsigned long long low;
  unsigned long long high;
  int ring;
  int index;
};

// Runs task(i) for i from 0 to n - 1 on the team, in slices.
template <class Task>
void Slices(WorkerTeam& team, std::size_t n, Task task) {
  const std::size_t slices = std::min(n, static_cast<std::size_t>(team.Size()) * 8);
  if (slices == 0) return;
  team.Run(slices, [&](std::size_t s) {
    for (std::size_t i = n * s / slices; i < n * (s + 1) / slices; ++i) task(i);
  });
}

int DistinctPoints(const CPoint* p, int n) {
  int distinct = 0;
  for (int i = 0; i < n && distinct < 3; ++i) {
    if (i == 0 || !(p[i] == p[i - 1])) ++distinct;
  }
  return distinct;
}

}  // namespace

SharedArcs::SharedArcs(const std::vector<const CPolygon*>& rings)
    : m_rings(rings), m_sizes(rings.size()), m_uses(rings.size()) {
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const CPoint* p = rings[r]->GetData();
    int n = rings[r]->GetSize();
    while (n > 1 && p[n - 1] == p[0]) --n;
    m_sizes[r] = n;
  }
  WorkerTeam team(ThreadCount());
  const std::vector<std::vector<char>> junction = FindJunctions(team);
  // The start of every ring without junctions: its least point.
  std::vector<int> least(rings.size(), 0);
  Slices(team, rings.size(), [&](std::size_t r) {
    if (!junction[r].empty()) return;
    const CPoint* p = rings[r]->GetData();
    unsigned long long best = ~0ULL;
    for (int i = 0; i < m_sizes[r]; ++i) {
      const unsigned long long k = Key(p[i]);
      if (k < best) best = k, least[r] = i;
    }
  });
  for (int r = 0; r < NumRings(); ++r) {
    if (DistinctPoints(Ring(r).GetData(), RingSize(r)) >= 3)
      CutRing(r, junction[static_cast<std::size_t>(r)], least[static_cast<std::size_t>(r)]);
  }
  m_index.clear();
}

CPoint SharedArcs::PointOf(const Arc& arc, int k) const {
  const int n = RingSize(arc.ring);
  int i = (arc.reversed ? arc.start - k : arc.start + k) % n;
  if (i < 0) i += n;
  return Ring(arc.ring).GetData()[i];
}

void SharedArcs::CopyPoints(const Arc& arc, std::vector<CPoint>& out) const {
  const int n = RingSize(arc.ring);
  const CPoint* p = Ring(arc.ring).GetData();
  out.resize(static_cast<std::size_t>(arc.count));
  int i = arc.start % n;
  for (int k = 0; k < arc.count; ++k) {
    out[static_cast<std::size_t>(k)] = p[i];
    i = arc.reversed ? (i == 0 ? n - 1 : i - 1) : (i + 1 == n ? 0 : i + 1);
  }
}

std::vector<std::vector<char>> SharedArcs::FindJunctions(WorkerTeam& team) const {
  const int nRings = NumRings();
  std::vector<Box> boxes(static_cast<std::size_t>(nRings));
  Slices(team, boxes.size(), [&](std::size_t r) {
    const CPoint* p = m_rings[r]->GetData();
    const int n = m_sizes[r];
    if (n == 0) return;
    Box b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i) {
      b.x0 = std::min(b.x0, p[i].x);
      b.x1 = std::max(b.x1, p[i].x);
      b.y0 = std::min(b.y0, p[i].y);
      b.y1 = std::max(b.y1, p[i].y);
    }
    boxes[r] = b;
  });
  std::vector<int> order;
  for (int r = 0; r < nRings; ++r) {
    if (RingSize(r) > 0) order.push_back(r);
  }
  // Where each ring's extent overlaps another's: only there can the two share points.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return std::tie(boxes[a].x0, a) < std::tie(boxes[b].x0, b);
  });
  std::vector<std::vector<Box>> overlaps(static_cast<std::size_t>(nRings));
  std::vector<int> active;
  for (int r : order) {
    const Box& b = boxes[static_cast<std::size_t>(r)];
    active.erase(std::remove_if(active.begin(), active.end(),
                                [&](int a) { return boxes[static_cast<std::size_t>(a)].x1 < b.x0; }),
                 active.end());
    for (int a : active) {
      const Box& o = boxes[static_cast<std::size_t>(a)];
      if (o.y1 < b.y0 || b.y1 < o.y0) continue;
      const Box common{b.x0, std::max(b.y0, o.y0), std::min(b.x1, o.x1), std::min(b.y1, o.y1)};
      overlaps[static_cast<std::size_t>(r)].push_back(common);
      overlaps[static_cast<std::size_t>(a)].push_back(common);
    }
    active.push_back(r);
  }
  std::vector<Pass> passes;
  for (int r = 0; r < nRings; ++r) {
    const std::vector<Box>& near = overlaps[static_cast<std::size_t>(r)];
    if (near.empty()) continue;
    const CPoint* p = Ring(r).GetData();
    const int n = RingSize(r);
    for (int i = 0; i < n; ++i) {
      if (std::none_of(near.begin(), near.end(), [&](const Box& b) { return b.Holds(p[i]); }))
        continue;
      const unsigned long long prev = Key(p[(i + n - 1) % n]);
      const unsigned long long next = Key(p[(i + 1) % n]);
      passes.push_back({Key(p[i]), std::min(prev, next), std::max(prev, next), r, i});
    }
  }
  std::sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
    return std::tie(a.point, a.ring, a.index) < std::tie(b.point, b.ring, b.index);
  });
  std::vector<std::vector<char>> junction(static_cast<std::size_t>(nRings));
  for (std::size_t g = 0; g < passes.size();) {
    std::size_t end = g + 1;
    while (end < passes.size() && passes[end].point == passes[g].point) ++end;
    // Two passes with the same neighbours are the inside of a border; one pass is no one
    // else's; anything else is where rings part.
    const bool inside = end - g == 2 && passes[g].low == passes[g + 1].low &&
                        passes[g].high == passes[g + 1].high;
    if (end - g >= 2 && !inside) {
      for (std::size_t k = g; k < end; ++k) {
        std::vector<char>& marks = junction[static_cast<std::size_t>(passes[k].ring)];
        marks.resize(static_cast<std::size_t>(RingSize(passes[k].ring)), 0);
        marks[static_cast<std::size_t>(passes[k].index)] = 1;
      }
    }
    g = end;
  }
  return junction;
}

void SharedArcs::CutRing(int ring, const std::vector<char>& junction, int least) {
  const int n = RingSize(ring);
  const CPoint* p = Ring(ring).GetData();
  std::vector<int> cuts;
  for (int i = 0; i < static_cast<int>(junction.size()); ++i) {
    if (junction[static_cast<std::size_t>(i)]) cuts.push_back(i);
  }
  if (cuts.empty()) {
    // One closed arc, started at its least point and run toward the lesser neighbour, so
    // that a ring with the same points (an enclave and the hole it fills) finds the same.
    Arc arc{ring, least, n + 1, false, true};
    arc.reversed = Key(p[(least + n - 1) % n]) < Key(p[(least + 1) % n]);
    AddUse(ring, arc);
    return;
  }
  for (std::size_t c = 0; c < cuts.size(); ++c) {
    const int from = cuts[c];
    const int to = c + 1 < cuts.size() ? cuts[c + 1] : cuts[0] + n;
    AddUse(ring, Arc{ring, from, to - from + 1, false, false});
  }
}

void SharedArcs::AddUse(int ring, Arc arc) {
  // Each arc is kept in the direction whose first two points are the lesser, so that both
  // rings of a border find it by the same key.
  bool flipped = arc.reversed;
  if (!arc.closed) {
    const Arc back{arc.ring, arc.start + arc.count - 1, arc.count, true, false};
    const auto forward = std::make_pair(Key(PointOf(arc, 0)), Key(PointOf(arc, 1)));
    const auto backward = std::make_pair(Key(PointOf(back, 0)), Key(PointOf(back, 1)));
    if (backward < forward) {
      arc = back;
      flipped = true;
    }
  }
  const ArcKey key(Key(PointOf(arc, 0)), Key(PointOf(arc, 1)));
  const auto found = m_index.find(key);
  if (found != m_index.end()) {
    const Arc& kept = m_arcs[static_cast<std::size_t>(found->second)];
    // The same start is the same arc only when it also ends where this one does.
    if (kept.count == arc.count && kept.closed == arc.closed &&
        PointOf(kept, kept.count - 1) == PointOf(arc, arc.count - 1)) {
      ++m_useCount[static_cast<std::size_t>(found->second)];
      m_uses[static_cast<std::size_t>(ring)].push_back({found->second, flipped});
      return;
    }
  }
  const int id = static_cast<int>(m_arcs.size());
  m_arcs.push_back(arc);
  m_useCount.push_back(1);
  if (found == m_index.end()) m_index.emplace(key, id);
  m_uses[static_cast<std::size_t>(ring)].push_back({id, flipped});
}

}  // namespace vuma
