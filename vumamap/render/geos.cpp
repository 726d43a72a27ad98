// The render component's GEOS context and its conversions between drawing-coordinate rings
// and GEOS geometries.
#include "vumamap/render/internal/geos.h"

#include <cmath>

namespace vuma::render::geos {

Context::Context() : m_handle(GEOS_init_r()) {
  if (!m_handle) throw GeometryError("the geometry library could not start");
  GEOSContext_setErrorMessageHandler_r(m_handle, &Context::OnError, this);
}

Context::~Context() { GEOS_finish_r(m_handle); }

void Context::OnError(const char* message, void* self) {
  static_cast<Context*>(self)->m_error = message ? message : "";
}

void Context::Fail() const {
  throw GeometryError("geometry library: " + (m_error.empty() ? "failed" : m_error));
}

Geometry Context::Own(GEOSGeometry* g) const {
  if (!g) Fail();
  return Geometry(g, GeometryDeleter{m_handle});
}

Geometry Context::PolygonalPart(Geometry g) const {
  const int type = GEOSGeomTypeId_r(m_handle, g.get());
  if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON) return g;
  std::vector<Geometry> parts;
  if (type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(m_handle, g.get());
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* part = GEOSGetGeometryN_r(m_handle, g.get(), i);
      const int partType = GEOSGeomTypeId_r(m_handle, part);
      if (partType == GEOS_POLYGON || partType == GEOS_MULTIPOLYGON)
        parts.push_back(Own(GEOSGeom_clone_r(m_handle, part)));
    }
  }
  return UnionOf(std::move(parts));
}

Geometry Context::LinearRing(const RingView& ring) const {
  // The ring closed, without repeated points; fewer than three distinct points make no area.
  std::vector<double> xy;
  xy.reserve(2 * static_cast<std::size_t>(ring.size) + 2);
  for (int i = 0; i < ring.size; ++i) {
    const double x = ring.points[i].x;
    const double y = ring.points[i].y;
    const std::size_t n = xy.size();
    if (n >= 2 && xy[n - 2] == x && xy[n - 1] == y) continue;
    xy.push_back(x);
    xy.push_back(y);
  }
  while (xy.size() >= 4 && xy[0] == xy[xy.size() - 2] && xy[1] == xy[xy.size() - 1])
    xy.resize(xy.size() - 2);
  if (xy.size() < 6) return nullptr;
  xy.push_back(xy[0]);
  xy.push_back(xy[1]);
  GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(
      m_handle, xy.data(), static_cast<unsigned>(xy.size() / 2), 0, 0);
  if (!seq) Fail();
  return Own(GEOSGeom_createLinearRing_r(m_handle, seq));
}

Geometry Context::PolygonOf(const RingView& shell, const std::vector<RingView>& holes,
                            double tolerance) const {
  Geometry outer = LinearRing(shell);
  if (!outer) return nullptr;
  std::vector<Geometry> inner;
  for (const RingView& hole : holes) {
    if (Geometry ring = LinearRing(hole)) inner.push_back(std::move(ring));
  }
  // The polygon takes the rings.
  std::vector<GEOSGeometry*> raw;
  for (Geometry& ring : inner) raw.push_back(ring.release());
  Geometry polygon = Own(GEOSGeom_createPolygon_r(m_handle, outer.release(), raw.data(),
                                                  static_cast<unsigned>(raw.size())));
  if (tolerance > 0) polygon = Own(GEOSSimplify_r(m_handle, polygon.get(), tolerance));
  const char valid = GEOSisValid_r(m_handle, polygon.get());
  if (valid == 2) Fail();
  if (valid == 1) return polygon;
  // Made valid, a ring that crosses itself may also leave lines where it folds back on
  // itself; only its area counts.
  return PolygonalPart(Own(GEOSMakeValid_r(m_handle, polygon.get())));
}

double Context::AreaOfGeometry(const GEOSGeometry* g) const {
  double area = 0;
  if (!GEOSArea_r(m_handle, g, &area)) Fail();
  return area;
}

Geometry Context::UnionOf(std::vector<Geometry> parts) const {
  if (parts.empty()) return Own(GEOSGeom_createEmptyPolygon_r(m_handle));
  if (parts.size() == 1) return std::move(parts.front());
  double partsArea = 0;
  std::vector<GEOSGeometry*> raw;
  raw.reserve(parts.size());
  for (Geometry& g : parts) {
    partsArea += AreaOfGeometry(g.get());
    raw.push_back(g.release());
  }
  // The collection takes the parts; the union reads them, then the collection goes.
  Geometry collection = Own(GEOSGeom_createCollection_r(
      m_handle, GEOS_GEOMETRYCOLLECTION, raw.data(), static_cast<unsigned>(raw.size())));
  // Sub-areas that meet edge to edge without overlapping (a coverage, as counties are) are
  // joined by dropping the edges they share, many times faster than the general union. Its
  // result stands only when it is valid and covers exactly the parts' area: parts that
  // overlap, or do not meet vertex to vertex, go to the general union.
  GEOSGeometry* joined = GEOSCoverageUnion_r(m_handle, collection.get());
  if (joined) {
    Geometry coverage = Own(joined);
    if (GEOSisValid_r(m_handle, coverage.get()) == 1 &&
        std::fabs(AreaOfGeometry(coverage.get()) - partsArea) <= 1e-9 * partsArea)
      return coverage;
  }
  m_error.clear();
  return Own(GEOSUnaryUnion_r(m_handle, collection.get()));
}

Geometry Context::AreaOf(const std::vector<RingView>& rings) const {
  std::vector<Geometry> outers;
  std::vector<Geometry> holes;
  for (const RingView& ring : rings) {
    Geometry polygon = PolygonOf(ring, {});
    if (polygon) (ring.hole ? holes : outers).push_back(std::move(polygon));
  }
  Geometry area = UnionOf(std::move(outers));
  if (holes.empty()) return area;
  Geometry cut = UnionOf(std::move(holes));
  return Own(GEOSDifference_r(m_handle, area.get(), cut.get()));
}

void Context::AddRings(const GEOSGeometry* polygon, Outline& out) const {
  auto add = [&](const GEOSGeometry* ring, bool hole) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(m_handle, ring);
    unsigned size = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(m_handle, seq, &size) || size == 0) return;
    std::vector<double> xy(2 * static_cast<std::size_t>(size));
    if (!GEOSCoordSeq_copyToBuffer_r(m_handle, seq, xy.data(), 0, 0)) Fail();
    Ring r;
    r.hole = hole;
    r.points.reserve(size);
    // The closing point repeats the first; a ring keeps it implicit.
    for (unsigned i = 0; i + 1 < size; ++i) {
      const CPoint p(static_cast<LONG>(std::lround(xy[2 * i])),
                     static_cast<LONG>(std::lround(xy[2 * i + 1])));
      if (r.points.empty() || !(r.points.back() == p)) r.points.push_back(p);
    }
    if (r.points.size() >= 3) out.push_back(std::move(r));
  };
  add(GEOSGetExteriorRing_r(m_handle, polygon), false);
  const int holes = GEOSGetNumInteriorRings_r(m_handle, polygon);
  for (int i = 0; i < holes; ++i) add(GEOSGetInteriorRingN_r(m_handle, polygon, i), true);
}

Outline Context::OutlineOf(const GEOSGeometry* g) const {
  Outline out;
  if (!g || GEOSisEmpty_r(m_handle, g) == 1) return out;
  const int type = GEOSGeomTypeId_r(m_handle, g);
  if (type == GEOS_POLYGON) {
    AddRings(g, out);
    return out;
  }
  if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(m_handle, g);
    for (int i = 0; i < n; ++i) {
      const Outline part = OutlineOf(GEOSGetGeometryN_r(m_handle, g, i));
      out.insert(out.end(), part.begin(), part.end());
    }
  }
  // Lines and points (what is left of a ring without area) draw nothing.
  return out;
}

}  // namespace vuma::render::geos
