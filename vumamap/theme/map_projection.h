// MapProjection: longitudes and latitudes (WGS 84) projected into a coordinate system the user
// names in any form PROJ takes (EPSG:5070, +proj=robin, a WKT text), with where that
// projection tears the globe apart and how far towards the poles it reaches. Calls PROJ
// (proj_system.cpp, never in this header), or says what to install in a build without it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// Whether this build projects: false when it was built without PROJ, and every MapProjection
// then raises SettingError saying what to install.
VUMAMAP_API bool ProjectionAvailable();

// The reason `what` ("projecting into 'EPSG:5070'") is not possible in a build without PROJ.
VUMAMAP_API std::string ProjectionMissing(const std::string& what);

class VUMAMAP_API MapProjection {
 public:
  // Raises SettingError, naming `crs`, for a definition PROJ does not take or that is not a
  // projected system, and when PROJ finds no way to it from longitude and latitude.
  explicit MapProjection(const std::string& crs);
  ~MapProjection();
  MapProjection(const MapProjection&) = delete;
  MapProjection& operator=(const MapProjection&) = delete;

  const std::string& Definition() const { return m_crs; }
  // The system's name as PROJ gives it ("NAD83 / Conus Albers").
  const std::string& Name() const { return m_name; }

  // The point in the system's units, easting first; nothing where the projection gives none.
  std::optional<LonLat> Project(double lon, double lat) const;
  // The longitude and latitude of a point in the system's units; nothing where the projection
  // has none (beyond the edge of the world it draws).
  std::optional<LonLat> Unproject(double x, double y) const;

  // The meridian opposite the projection's central one (degrees), where rings are cut.
  double CutMeridian() const { return m_cut; }
  // The latitude (degrees) beyond which rings are cut off: 90, or less for a projection that
  // sends the poles to infinity (Mercator's).
  double MaxLatitude() const { return m_maxLatitude; }

 private:
  struct Proj;
  std::unique_ptr<Proj> m_proj;
  std::string m_crs;
  std::string m_name;
  double m_cut = 180.0;
  double m_maxLatitude = 90.0;
};

// Projects every polygon of the map, a longitude-and-latitude map, in place: each ring is cut
// at the projection's tear and within its latitudes first, its points projected and held as
// the map file holds them (four decimals), repeated points left out; every node's map bound
// becomes the extent of the projected points below it, and the map is no longer one of
// longitudes and latitudes. The map's coordinates are taken at the map file's four decimals,
// so that a map imported in longitude and latitude and projected here has the points an
// import with the same projection gives. Drawing points are left as they were. Linear in the
// points.
VUMAMAP_API void ProjectMap(CVUMAMap& map, const MapProjection& projection);

}  // namespace vuma::theme
