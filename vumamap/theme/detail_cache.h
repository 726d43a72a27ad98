// The rings of a document simplified for drawing, kept per tolerance while its drawing points
// stay as they are: the shared arcs are found once, each tolerance simplifies them once, and
// the next picture, scene or page at that tolerance takes the same result. Calls the library.
#pragma once

#include <map>
#include <memory>

#include "vumamap/vumamap.h"

namespace vuma::theme {

class VUMAMAP_API DetailCache {
 public:
  // Every polygon of the document simplified to at most `tolerance` drawing units: the
  // tolerance is taken down to the nearest power of the square root of 2, so that tolerances
  // close together share one result. A change of the drawing points (a view that makes them
  // again) is found by their fingerprint and starts afresh. Linear in the points to check the
  // fingerprint; SimplifiedRings' cost for a tolerance not kept.
  std::shared_ptr<const SimplifiedRings> At(const CVUMAMap& doc, double tolerance);

  // The tolerances kept, for a host that reports them.
  std::size_t Size() const { return m_byTolerance.size(); }

 private:
  unsigned long long m_fingerprint = 0;
  std::shared_ptr<const SharedArcs> m_arcs;
  std::map<double, std::shared_ptr<const SimplifiedRings>> m_byTolerance;
};

// The tolerance `tolerance` is taken to: the greatest power of the square root of 2 not above
// it, and never under 0.5 drawing units.
VUMAMAP_API double CachedTolerance(double tolerance);

}  // namespace vuma::theme
