// The shared arcs of a set of rings: every ring cut at its junctions (the points where the
// rings that meet there part ways) into arcs, each arc kept once however many rings use it,
// so that a border two areas share can be treated once and comes out the same for both.
// A ring without junctions (an island, a hole, an enclave's edge) is one closed arc.
// Calls the map model only; the arcs point into the rings' drawing points, which must not
// change while the arcs are in use.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "vumamap/map/polygon.h"

namespace vuma {

class WorkerTeam;

// One arc: `count` points of one ring's drawing points (repeated closing points left out),
// from index `start` on, wrapping around the ring's end, read backward when `reversed`. Its
// first and last points are junctions; a closed arc (its ring has no junction) starts and
// ends at the same point, the least of its points by x and then y.
struct Arc {
  int ring = 0;
  int start = 0;
  int count = 0;
  bool reversed = false;
  bool closed = false;
};

// An arc as one ring uses it: `reversed` when the ring runs it from last point to first.
struct ArcUse {
  int arc = 0;
  bool reversed = false;
};

class VUMAMAP_API SharedArcs {
 public:
  // The arcs of the rings, each ring by its drawing points. Points are junctions where the
  // rings that pass through them do not all share the same two neighbours; only rings whose
  // extents overlap are compared, so a point no other ring comes near costs one test of its
  // ring's neighbours' extents. O(n log n) in the points shared by overlapping extents, linear
  // in the others; the extents and the closed rings' starts on the library's worker threads.
  explicit SharedArcs(const std::vector<const CPolygon*>& rings);

  int NumRings() const { return static_cast<int>(m_rings.size()); }
  const CPolygon& Ring(int ring) const { return *m_rings[static_cast<std::size_t>(ring)]; }
  // The ring's own points without the closing points that repeat its first.
  int RingSize(int ring) const { return m_sizes[static_cast<std::size_t>(ring)]; }
  // The arcs that make the ring, in its order; none for a ring of fewer than three distinct
  // points, which has no arcs to share.
  const std::vector<ArcUse>& ArcsOf(int ring) const {
    return m_uses[static_cast<std::size_t>(ring)];
  }

  const std::vector<Arc>& Arcs() const { return m_arcs; }
  // Point k (0 to count - 1) of the arc.
  CPoint PointOf(const Arc& arc, int k) const;
  // Every point of the arc in its order, into `out`.
  void CopyPoints(const Arc& arc, std::vector<CPoint>& out) const;
  // How many ring uses the arc has: 1, or 2 for a border between two rings.
  int UsesOf(int arc) const { return m_useCount[static_cast<std::size_t>(arc)]; }

 private:
  // The first two points of an arc as kept, which tell it from every other arc.
  using ArcKey = std::pair<unsigned long long, unsigned long long>;
  struct ArcKeyHash {
    std::size_t operator()(const ArcKey& k) const {
      return static_cast<std::size_t>(k.first * 0x9E3779B97F4A7C15ULL ^ k.second);
    }
  };

  std::vector<std::vector<char>> FindJunctions(WorkerTeam& team) const;
  // `least`: for a ring without junctions, the index of its least point.
  void CutRing(int ring, const std::vector<char>& junction, int least);
  void AddUse(int ring, Arc arc);

  std::vector<const CPolygon*> m_rings;
  std::vector<int> m_sizes;
  std::vector<std::vector<ArcUse>> m_uses;
  std::vector<Arc> m_arcs;
  std::vector<int> m_useCount;
  std::unordered_map<ArcKey, int, ArcKeyHash> m_index;
};

}  // namespace vuma
