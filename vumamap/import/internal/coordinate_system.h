// How an import treats a layer's coordinates: the system they end in (longitude and latitude
// in WGS 84, the source's own, or the user's projection) and the step that takes them there.
// Calls GDAL's OGR spatial references and PROJ through them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vumamap/import/source_import.h"

class OGRCoordinateTransformation;
class OGRSpatialReference;

namespace vuma::import::internal {

class CoordinateSystem {
 public:
  // `layerSrs` may be null; `sourceCrs` replaces it when not empty; `project` is the system to
  // project to, or empty. Raises ImportError for a definition PROJ does not take, for
  // `project` without a source system, and for a transformation PROJ cannot make.
  CoordinateSystem(const OGRSpatialReference* layerSrs, const std::string& sourceCrs,
                   const std::string& project);
  ~CoordinateSystem();
  CoordinateSystem(const CoordinateSystem&) = delete;
  CoordinateSystem& operator=(const CoordinateSystem&) = delete;

  Coordinates Kind() const { return m_kind; }
  const std::string& SourceText() const { return m_sourceText; }
  const std::string& TargetText() const { return m_targetText; }
  // The target system as WKT when it is a projected one (the user's, or the source's kept);
  // empty for longitude and latitude and for coordinates of no declared system.
  const std::string& TargetWkt() const { return m_targetWkt; }

  // Takes the points, as the layer gives them, to the target system in place, x first. False
  // when some point cannot be transformed. Cost: linear in the points.
  bool Apply(std::vector<double>& x, std::vector<double>& y);

  // Whether rings are cut before Apply: a projection from longitudes and latitudes, which
  // tears the globe at CutMeridian() and reaches the latitudes up to MaxLatitude() (both in
  // degrees). The points are the layer's, longitude at LongitudeFirst() ? x : y.
  bool Cuts() const { return m_cuts; }
  double CutMeridian() const { return m_cut; }
  double MaxLatitude() const { return m_maxLatitude; }
  bool LongitudeFirst() const { return m_longitudeFirst; }

 private:
  enum class Step { kNone, kSwap, kTransform };

  // Where a projection of geographic source points tears the globe, and how far it reaches.
  void FindCut(const OGRSpatialReference& source, const OGRSpatialReference& target);

  Coordinates m_kind = Coordinates::kKept;
  Step m_step = Step::kNone;
  std::unique_ptr<OGRCoordinateTransformation> m_transform;
  std::vector<int> m_success;
  bool m_cuts = false;
  double m_cut = 180.0;
  double m_maxLatitude = 90.0;
  bool m_longitudeFirst = true;
  std::string m_sourceText;
  std::string m_targetText;
  std::string m_targetWkt;
};

// A coordinate system for a report: its name and its authority code, "NAD83 / Conus Albers
// (EPSG:5070)".
std::string Describe(const OGRSpatialReference& srs);

}  // namespace vuma::import::internal
