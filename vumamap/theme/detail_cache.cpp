// The document's rings simplified per tolerance.
#include "vumamap/theme/detail_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vuma::theme {

namespace {

// So many tolerances are kept at most; the finest go first when there are more.
constexpr std::size_t kMaxTolerances = 8;

// Every polygon of the tree, depth first in child order.
std::vector<const CPolygon*> AllRings(const CVUMAMap& doc) {
  std::vector<const CPolygon*> rings;
  std::vector<const CMapOb*> pending{&doc};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    for (int p = 0; p < node->GetNumPolygons(); ++p) rings.push_back(node->GetPoly(p));
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
  return rings;
}

// Which rings and which drawing points they hold, as one number.
unsigned long long Fingerprint(const std::vector<const CPolygon*>& rings) {
  unsigned long long h = 1469598103934665603ULL;
  const auto mix = [&h](unsigned long long v) { h = (h ^ v) * 1099511628211ULL; };
  for (const CPolygon* ring : rings) {
    mix(reinterpret_cast<std::uintptr_t>(ring));
    const CPoint* p = ring->GetData();
    const int n = ring->GetSize();
    mix(static_cast<unsigned long long>(n));
    unsigned long long sum = 0;
    for (int i = 0; i < n; ++i)
      sum = sum * 31 + ((static_cast<unsigned long long>(static_cast<std::uint32_t>(p[i].x)) << 32) |
                        static_cast<std::uint32_t>(p[i].y));
    mix(sum);
  }
  return h;
}

}  // namespace

double CachedTolerance(double tolerance) {
  if (!(tolerance > 0.5)) return 0.5;
  const double steps = std::floor(std::log2(tolerance) * 2);
  return std::max(0.5, std::pow(2.0, steps / 2));
}

std::shared_ptr<const SimplifiedRings> DetailCache::At(const CVUMAMap& doc, double tolerance) {
  const std::vector<const CPolygon*> rings = AllRings(doc);
  const unsigned long long fingerprint = Fingerprint(rings);
  if (!m_arcs || fingerprint != m_fingerprint) {
    m_byTolerance.clear();
    m_arcs = std::make_shared<const SharedArcs>(rings);
    m_fingerprint = fingerprint;
  }
  const double key = CachedTolerance(tolerance);
  const auto found = m_byTolerance.find(key);
  if (found != m_byTolerance.end()) return found->second;
  auto made = std::make_shared<const SimplifiedRings>(m_arcs, key);
  if (m_byTolerance.size() >= kMaxTolerances) m_byTolerance.erase(m_byTolerance.begin());
  m_byTolerance.emplace(key, made);
  return made;
}

}  // namespace vuma::theme
