// MapProjection in a build without PROJ: no system can be made, and saying so names the
// package to install. A map's own system file is then not read.
#include "vumamap/theme/map_projection.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

bool ProjectionAvailable() { return false; }

struct MapProjection::Proj {};

MapProjection::MapProjection(const std::string& crs) : m_crs(crs) {
  throw SettingError(ProjectionMissing("projecting into '" + crs + "'"));
}

MapProjection::~MapProjection() = default;

std::optional<LonLat> MapProjection::Project(double, double) const { return std::nullopt; }

std::optional<LonLat> MapProjection::Unproject(double, double) const { return std::nullopt; }

}  // namespace vuma::theme
