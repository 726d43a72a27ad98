// MapProjection through PROJ's C interface: a context of its own (PROJ contexts are not shared
// between threads), the operation from WGS 84 in longitude-latitude order, and the central
// meridian read from the system's conversion.
#include <proj.h>

#include <cmath>
#include <string>

#include "vumamap/theme/map_projection.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

namespace {

// The EPSG parameter codes of a conversion's central longitude: of natural origin, of the
// projection centre, of false origin, of origin.
bool IsCentralLongitude(const char* code) {
  if (code == nullptr) return false;
  const std::string c(code);
  return c == "8802" || c == "8812" || c == "8822" || c == "8833";
}

// A PROJ string names an operation unless it says that it is a system.
std::string AsSystem(const std::string& crs) {
  if (crs.rfind('+', 0) == 0 && crs.find("+type=crs") == std::string::npos)
    return crs + " +type=crs";
  return crs;
}

// Mercator's poles lie at infinity; maps that use it stop at the latitude where the map is
// square.
constexpr double kMercatorLimit = 85.0511287798;

}  // namespace

bool ProjectionAvailable() { return true; }

struct MapProjection::Proj {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* crs = nullptr;
  PJ* op = nullptr;
  ~Proj() {
    proj_destroy(op);
    proj_destroy(crs);
    proj_context_destroy(ctx);
  }
};

MapProjection::MapProjection(const std::string& crs) : m_proj(std::make_unique<Proj>()), m_crs(crs) {
  Proj& p = *m_proj;
  proj_log_level(p.ctx, PJ_LOG_NONE);
  p.crs = proj_create(p.ctx, AsSystem(crs).c_str());
  const auto refuse = [&](const std::string& why) {
    throw SettingError("--project '" + crs + "' " + why + " (e.g. EPSG:5070, +proj=robin)");
  };
  if (p.crs == nullptr) refuse("is not a coordinate system PROJ knows");
  if (proj_get_type(p.crs) != PJ_TYPE_PROJECTED_CRS) refuse("is not a projected coordinate system");
  if (const char* name = proj_get_name(p.crs)) m_name = name;
  PJ* raw = proj_create_crs_to_crs(p.ctx, "EPSG:4326", AsSystem(crs).c_str(), nullptr);
  if (raw != nullptr) {
    p.op = proj_normalize_for_visualization(p.ctx, raw);
    proj_destroy(raw);
  }
  if (p.op == nullptr) refuse("cannot be reached from longitude and latitude");

  double central = 0.0;
  if (PJ* conversion = proj_crs_get_coordoperation(p.ctx, p.crs)) {
    for (int i = 0; i < proj_coordoperation_get_param_count(p.ctx, conversion); ++i) {
      const char* code = nullptr;
      double value = 0.0;
      double toRadians = 0.0;
      proj_coordoperation_get_param(p.ctx, conversion, i, nullptr, nullptr, &code, &value,
                                    nullptr, &toRadians, nullptr, nullptr, nullptr, nullptr);
      if (IsCentralLongitude(code)) central = value * toRadians * 180.0 / M_PI;
    }
    proj_destroy(conversion);
  }
  m_cut = OppositeMeridian(central);
  if (!Project(central, 90.0) || !Project(central, -90.0)) m_maxLatitude = kMercatorLimit;
}

MapProjection::~MapProjection() = default;

namespace {

std::optional<LonLat> Transform(PJ* op, PJ_DIRECTION direction, double x, double y) {
  PJ_COORD c = proj_coord(x, y, 0, 0);
  c = proj_trans(op, direction, c);
  x = c.xy.x;
  y = c.xy.y;
  // PROJ gives HUGE_VAL where it has no answer; a pole sent to infinity gives a huge value.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e15 || std::fabs(y) > 1e15)
    return std::nullopt;
  return LonLat{x, y};
}

}  // namespace

std::optional<LonLat> MapProjection::Project(double lon, double lat) const {
  return Transform(m_proj->op, PJ_FWD, lon, lat);
}

std::optional<LonLat> MapProjection::Unproject(double x, double y) const {
  const std::optional<LonLat> p = Transform(m_proj->op, PJ_INV, x, y);
  // Beyond the edge of a world's outline some projections still give an answer; only a
  // point that goes back to where it came from is on the map.
  if (!p || std::fabs(p->y) > 90.0) return std::nullopt;
  const std::optional<LonLat> again = Project(p->x, p->y);
  if (!again || std::hypot(again->x - x, again->y - y) > 1e-6 * (1 + std::hypot(x, y)))
    return std::nullopt;
  return p;
}

}  // namespace vuma::theme
