// Rings simplified to a tolerance without breaking their topology: every shared arc is
// simplified once (Douglas-Peucker: no point dropped lies farther than the tolerance from
// the line that replaces it), so the two areas of a border get the same points and no gap
// or overlap opens between them. Every ring keeps at least three points; an arc whose
// simplified segments cross or touch another's (or its own) keeps more points, down to all
// of them; an island or hole no larger than the tolerance on either side (a closed arc, so
// an enclave and the hole it fills go together) is dropped and counted. Calls the map model
// and the library's worker threads, which give the same result whatever their number.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "vumamap/view/shared_arcs.h"

namespace vuma {

class VUMAMAP_API SimplifiedRings {
 public:
  // The rings of `arcs` simplified to `tolerance` drawing units (at least 0.5). The arcs stay
  // in use: they are kept with the result.
  SimplifiedRings(std::shared_ptr<const SharedArcs> arcs, double tolerance);

  double Tolerance() const { return m_tolerance; }
  // The simplified points of ring `ring` of the arcs, in its order, the first not repeated
  // at the end; none for a dropped ring. A ring of fewer than three distinct points keeps
  // its own.
  const std::vector<CPoint>& Points(int ring) const {
    return m_points[static_cast<std::size_t>(ring)];
  }
  // The points of a ring given to the arcs; null for another.
  const std::vector<CPoint>* Find(const CPolygon* ring) const;

  // Rings left out as smaller than the tolerance.
  int DroppedRings() const { return m_dropped; }
  // Arcs that kept more points than the tolerance asks, to stay clear of their neighbours or
  // to keep their rings three points.
  int RefinedArcs() const { return m_refined; }
  long long PointsKept() const { return m_kept; }
  long long PointsGiven() const { return m_given; }
  const SharedArcs& Arcs() const { return *m_arcs; }

 private:
  std::shared_ptr<const SharedArcs> m_arcs;
  double m_tolerance;
  std::vector<std::vector<CPoint>> m_points;
  std::unordered_map<const CPolygon*, int> m_index;
  int m_dropped = 0;
  int m_refined = 0;
  long long m_kept = 0;
  long long m_given = 0;
};

}  // namespace vuma
