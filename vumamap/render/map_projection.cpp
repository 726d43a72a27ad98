// MapProjection through PROJ's C interface: a context of its own (PROJ contexts are not shared
// between threads), the operation from WGS 84 in longitude-latitude order, and the central
// meridian read from the system's conversion.
#include "vumamap/render/map_projection.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "vumamap/render/thematic_map.h"

namespace vuma::render {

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

// A coordinate at the map file's four decimals.
double AtFourDecimals(double value) { return std::nearbyint(value * 1e4) / 1e4; }

// The projected ring of one piece, as the map file would hold it; null when fewer than three
// points remain.
std::unique_ptr<CPolygon> ProjectedRing(const LonLatRing& piece, const MapProjection& projection,
                                        int bHole) {
  auto ring = std::make_unique<CPolygon>();
  ring->SetHole(bHole);
  for (const LonLat& p : piece) {
    const std::optional<LonLat> q = projection.Project(p.x, p.y);
    if (!q) continue;
    const tagVUMAPOINTF pt{static_cast<float>(AtFourDecimals(q->x)),
                           static_cast<float>(AtFourDecimals(q->y))};
    const int n = ring->GetSizeF();
    if (n > 0 && ring->GetPointF(n - 1).x == pt.x && ring->GetPointF(n - 1).y == pt.y) continue;
    ring->AddPointF(pt);
  }
  while (ring->GetSizeF() > 1) {
    const tagVUMAPOINTF first = ring->GetPointF(0);
    const tagVUMAPOINTF last = ring->GetPointF(ring->GetSizeF() - 1);
    if (first.x != last.x || first.y != last.y) break;
    ring->RemovePointF(ring->GetSizeF() - 1);
  }
  if (ring->GetSizeF() < 3) return nullptr;
  return ring;
}

// The node's rings replaced by their projected pieces; returns their extent merged into
// `bound` (left > right while empty).
void ProjectNode(CMapOb& node, const MapProjection& projection, CRectF& bound) {
  std::vector<std::unique_ptr<CPolygon>> projected;
  LonLatRing ring;
  while (node.GetNumPolygons() > 0) {
    std::unique_ptr<CPolygon> old(node.GetPoly(0));
    node.RemovePoly(0);
    ring.clear();
    for (int i = 0; i < old->GetSizeF(); ++i) {
      const tagVUMAPOINTF p = old->GetPointF(i);
      ring.push_back({AtFourDecimals(p.x), AtFourDecimals(p.y)});
    }
    for (const LonLatRing& piece :
         CutAtMeridian(ring, projection.CutMeridian(), projection.MaxLatitude())) {
      if (auto r = ProjectedRing(piece, projection, old->IsHole())) projected.push_back(std::move(r));
    }
  }
  for (auto& r : projected) {
    for (int i = 0; i < r->GetSizeF(); ++i) {
      const tagVUMAPOINTF p = r->GetPointF(i);
      bound.left = std::min(bound.left, p.x);
      bound.right = std::max(bound.right, p.x);
      bound.bottom = std::min(bound.bottom, p.y);
      bound.top = std::max(bound.top, p.y);
    }
    node.AddPoly(r.release());
  }
}

// Projects root's subtree; returns the extent of its points.
CRectF ProjectSubtree(CMapOb& root, const MapProjection& projection) {
  const float inf = std::numeric_limits<float>::infinity();
  CRectF bound(inf, -inf, -inf, inf);
  ProjectNode(root, projection, bound);
  for (int i = 0; i < root.GetNumChildren(); ++i) {
    CMapOb* child = root.GetChild(i);
    if (child == nullptr) continue;
    const CRectF own = ProjectSubtree(*child, projection);
    bound.left = std::min(bound.left, own.left);
    bound.right = std::max(bound.right, own.right);
    bound.bottom = std::min(bound.bottom, own.bottom);
    bound.top = std::max(bound.top, own.top);
  }
  if (bound.left <= bound.right) root.SetBoundRectF(bound);
  return bound;
}

}  // namespace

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

void ProjectMap(CVUMAMap& map, const MapProjection& projection) {
  ProjectSubtree(map, projection);
  map.SetLongLat(0);
}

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

}  // namespace vuma::render
