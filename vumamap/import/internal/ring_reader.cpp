// A feature's rings as polygons.
#include "vumamap/import/internal/ring_reader.h"

#include <ogr_geometry.h>

#include <cmath>

namespace vuma::import::internal {

float MapCoordinate(double value) {
  return static_cast<float>(std::nearbyint(value * 1e4) / 1e4);
}

RingReader::RingReader(CoordinateSystem& coordinates) : m_coordinates(coordinates) {}

RingReader::Kind RingReader::Read(const OGRGeometry* geometry, FeatureRings& rings) {
  if (geometry == nullptr || geometry->IsEmpty()) return Kind::kEmpty;
  std::unique_ptr<OGRGeometry> linear;
  const OGRGeometry* g = geometry;
  if (g->hasCurveGeometry()) {
    linear.reset(g->getLinearGeometry());
    if (!linear) return Kind::kOther;
    g = linear.get();
  }
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon:
      ReadPolygon(*g->toPolygon(), rings);
      return Kind::kPolygons;
    case wkbMultiPolygon:
      for (const OGRPolygon* polygon : *g->toMultiPolygon()) ReadPolygon(*polygon, rings);
      return Kind::kPolygons;
    case wkbGeometryCollection:
    case wkbPolyhedralSurface:
    case wkbTIN:
    case wkbTriangle: {
      // Taken apart only when every member is a surface.
      std::unique_ptr<OGRGeometry> multi(OGRGeometryFactory::forceToMultiPolygon(g->clone()));
      if (!multi || wkbFlatten(multi->getGeometryType()) != wkbMultiPolygon) return Kind::kOther;
      for (const OGRPolygon* polygon : *multi->toMultiPolygon()) ReadPolygon(*polygon, rings);
      return Kind::kPolygons;
    }
    default:
      return Kind::kOther;
  }
}

void RingReader::ReadPolygon(const OGRPolygon& polygon, FeatureRings& rings) {
  if (polygon.IsEmpty()) return;
  ReadRing(*polygon.getExteriorRing(), false, rings);
  for (int i = 0; i < polygon.getNumInteriorRings(); ++i)
    ReadRing(*polygon.getInteriorRing(i), true, rings);
}

void RingReader::ReadRing(const OGRLinearRing& ring, bool hole, FeatureRings& rings) {
  const int n = ring.getNumPoints();
  m_x.resize(static_cast<std::size_t>(n));
  m_y.resize(static_cast<std::size_t>(n));
  ring.getPoints(m_x.data(), sizeof(double), m_y.data(), sizeof(double));
  if (!m_coordinates.Cuts()) {
    AddRing(hole, rings);
    return;
  }
  // Cut where the projection tears the globe, each piece a ring of its own.
  const bool lonFirst = m_coordinates.LongitudeFirst();
  std::vector<double>& lon = lonFirst ? m_x : m_y;
  std::vector<double>& lat = lonFirst ? m_y : m_x;
  LonLatRing whole;
  whole.reserve(lon.size());
  for (std::size_t i = 0; i < lon.size(); ++i) whole.push_back({lon[i], lat[i]});
  if (whole.size() > 1 && whole.front().x == whole.back().x && whole.front().y == whole.back().y)
    whole.pop_back();
  for (const LonLatRing& piece :
       CutAtMeridian(whole, m_coordinates.CutMeridian(), m_coordinates.MaxLatitude())) {
    lon.clear();
    lat.clear();
    for (const LonLat& p : piece) {
      lon.push_back(p.x);
      lat.push_back(p.y);
    }
    AddRing(hole, rings);
  }
}

void RingReader::AddRing(bool hole, FeatureRings& rings) {
  const int n = static_cast<int>(m_x.size());
  const auto drop = [&rings](const char* reason) {
    if (rings.droppedRings++ == 0) rings.dropReason = reason;
  };
  if (!m_coordinates.Apply(m_x, m_y)) {
    drop("points that cannot be transformed");
    return;
  }
  auto polygon = std::make_unique<CPolygon>();
  long long dropped = 0;
  for (int i = 0; i < n; ++i) {
    const float x = MapCoordinate(m_x[static_cast<std::size_t>(i)]);
    const float y = MapCoordinate(m_y[static_cast<std::size_t>(i)]);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      drop("a point that is not a finite float");
      return;
    }
    const int last = polygon->GetSizeF() - 1;
    if (last >= 0) {
      const tagVUMAPOINTF previous = polygon->GetPointF(last);
      if (previous.x == x && previous.y == y) {
        ++dropped;
        continue;
      }
    }
    polygon->AddPointF(x, y);
  }
  // The closing point, which every ring repeats and so is not counted, and any that the
  // rounding made equal to the first.
  bool closed = false;
  while (polygon->GetSizeF() > 1) {
    const tagVUMAPOINTF first = polygon->GetPointF(0);
    const tagVUMAPOINTF last = polygon->GetPointF(polygon->GetSizeF() - 1);
    if (first.x != last.x || first.y != last.y) break;
    polygon->RemovePointF(polygon->GetSizeF() - 1);
    if (closed) ++dropped;
    closed = true;
  }
  if (polygon->GetSizeF() < 3) {
    drop("fewer than 3 distinct points");
    return;
  }
  rings.points += polygon->GetSizeF();
  rings.droppedPoints += dropped;
  polygon->SetHole(hole ? 1 : 0);
  (hole ? rings.holes : rings.outer).push_back(std::move(polygon));
}

}  // namespace vuma::import::internal
