// The rings of one feature's geometry as the map's polygons: polygons and multipolygons
// (curves made linear, collections of polygons taken apart) in the target coordinate system,
// rounded to the map file's four decimals, without closing and repeated points. Calls GDAL's
// OGR geometries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vumamap/import/internal/coordinate_system.h"
#include "vumamap/vumamap.h"

class OGRGeometry;
class OGRLinearRing;
class OGRPolygon;

namespace vuma::import::internal {

// The rings kept of one feature, and what was left out.
struct FeatureRings {
  std::vector<std::unique_ptr<CPolygon>> outer;
  std::vector<std::unique_ptr<CPolygon>> holes;
  long long points = 0;        // kept
  long long droppedPoints = 0;  // repeated points (the closing point is not counted)
  int droppedRings = 0;
  std::string dropReason;      // of the first ring dropped
};

class RingReader {
 public:
  enum class Kind { kPolygons, kEmpty, kOther };

  explicit RingReader(CoordinateSystem& coordinates);
  RingReader(const RingReader&) = delete;
  RingReader& operator=(const RingReader&) = delete;

  // Appends the geometry's rings to `rings`; kEmpty for a null or empty geometry and kOther
  // for one without polygons, which add nothing. Cost: linear in the geometry's points.
  Kind Read(const OGRGeometry* geometry, FeatureRings& rings);

 private:
  void ReadPolygon(const OGRPolygon& polygon, FeatureRings& rings);
  void ReadRing(const OGRLinearRing& ring, bool hole, FeatureRings& rings);
  // Adds the ring of the points in m_x and m_y, in the layer's system, as the target's.
  void AddRing(bool hole, FeatureRings& rings);

  CoordinateSystem& m_coordinates;
  std::vector<double> m_x;
  std::vector<double> m_y;
};

// A map coordinate as the map file writes it: the float nearest to the value rounded to four
// decimals, which the writer's "%.4f" and the reader give back unchanged.
float MapCoordinate(double value);

}  // namespace vuma::import::internal
