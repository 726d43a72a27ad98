// Dissolved outlines: the union of an area's sub-areas with GEOS.
#include "vumamap/render/dissolve.h"

#include "vumamap/render/internal/geos.h"

namespace vuma::render {

namespace {

std::vector<geos::RingView> ViewsOf(const CMapOb& node) {
  std::vector<geos::RingView> rings;
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    const CPolygon& poly = *node.GetPoly(p);
    rings.push_back({poly.GetData(), poly.GetSize(), poly.IsHole() != 0});
  }
  return rings;
}

}  // namespace

Outline DissolvedOutline(const CMapOb& area) {
  Outline outline;
  if (area.GetNumPolygons() > 0) {
    for (int p = 0; p < area.GetNumPolygons(); ++p) {
      const CPolygon& poly = *area.GetPoly(p);
      Ring ring;
      ring.hole = poly.IsHole() != 0;
      ring.points.assign(poly.GetData(), poly.GetData() + poly.GetSize());
      outline.push_back(std::move(ring));
    }
    return outline;
  }
  const geos::Context geos;
  std::vector<geos::Geometry> parts;
  std::vector<const CMapOb*> pending{&area};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    if (node->GetNumPolygons() > 0) parts.push_back(geos.AreaOf(ViewsOf(*node)));
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
  const geos::Geometry dissolved = geos.UnionOf(std::move(parts));
  return geos.OutlineOf(dissolved.get());
}

std::shared_ptr<const Outline> OutlineCache::Of(const CMapOb& area) {
  std::shared_ptr<const Outline>& outline = m_outlines[&area];
  if (!outline) outline = std::make_shared<const Outline>(DissolvedOutline(area));
  return outline;
}

}  // namespace vuma::render
