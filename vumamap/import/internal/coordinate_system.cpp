// The coordinate system of an import and the step to the target system.
#include "vumamap/import/internal/coordinate_system.h"

#include <ogr_spatialref.h>

#include <cmath>
#include <utility>

#include "vumamap/mapfiles/meridian_cut.h"

namespace vuma::import::internal {

namespace {

// A definition in any form PROJ takes, but no file or network look-up; x easting or longitude.
std::unique_ptr<OGRSpatialReference> FromUser(const std::string& text, const char* option) {
  auto srs = std::make_unique<OGRSpatialReference>();
  if (srs->SetFromUserInput(text.c_str(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS) !=
      OGRERR_NONE)
    throw ImportError(std::string(option) + " '" + text +
                      "' is not a coordinate system PROJ knows (e.g. EPSG:5070, +proj=eqearth)");
  srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

std::unique_ptr<OGRSpatialReference> Wgs84() {
  auto srs = std::make_unique<OGRSpatialReference>();
  srs->importFromEPSG(4326);
  srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

// Whether the data's first coordinate runs north or south: a latitude or a northing.
bool NorthingFirst(const OGRSpatialReference& srs) {
  const std::vector<int>& mapping = srs.GetDataAxisToSRSAxisMapping();
  if (mapping.empty()) return false;
  const int axis = (mapping[0] < 0 ? -mapping[0] : mapping[0]) - 1;
  OGRAxisOrientation orientation = OAO_Other;
  srs.GetAxis(nullptr, axis, &orientation);
  return orientation == OAO_North || orientation == OAO_South;
}

std::string Named(const OGRSpatialReference& srs, const std::string& given) {
  const char* name = srs.GetName();
  if (name == nullptr || *name == '\0' || std::string(name) == "unknown") return given;
  return Describe(srs);
}

}  // namespace

std::string Describe(const OGRSpatialReference& srs) {
  std::string text = srs.GetName() != nullptr ? srs.GetName() : "unnamed";
  const char* authority = srs.GetAuthorityName(nullptr);
  const char* code = srs.GetAuthorityCode(nullptr);
  if (authority != nullptr && code != nullptr) text += std::string(" (") + authority + ":" + code + ")";
  if (srs.IsProjected()) {
    const char* unit = nullptr;
    srs.GetLinearUnits(&unit);
    if (unit != nullptr) text += std::string(", ") + unit;
  }
  return text;
}

namespace {

// A projected system as WKT; empty for any other.
std::string ProjectedWkt(const OGRSpatialReference* srs) {
  if (srs == nullptr || !srs->IsProjected()) return std::string();
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  if (srs->exportToWkt(&wkt, options) != OGRERR_NONE || wkt == nullptr) {
    CPLFree(wkt);
    return std::string();
  }
  std::string text = wkt;
  CPLFree(wkt);
  return text;
}

}  // namespace

CoordinateSystem::CoordinateSystem(const OGRSpatialReference* layerSrs,
                                   const std::string& sourceCrs, const std::string& project) {
  std::unique_ptr<OGRSpatialReference> given;
  if (!sourceCrs.empty()) given = FromUser(sourceCrs, "--source-crs");
  const OGRSpatialReference* source = given ? given.get() : layerSrs;
  m_sourceText = source ? Named(*source, sourceCrs) : "none declared";

  std::unique_ptr<OGRSpatialReference> target;
  if (!project.empty()) {
    target = FromUser(project, "--project");
    if (source == nullptr)
      throw ImportError("the source declares no coordinate system, so it cannot be projected; "
                        "name it with --source-crs");
    m_kind = Coordinates::kProjected;
    m_targetText = Named(*target, project);
    m_targetWkt = ProjectedWkt(target.get());
  } else if (source != nullptr && source->IsGeographic()) {
    m_kind = Coordinates::kLongLat;
    target = Wgs84();
    m_targetText = "longitude and latitude, WGS 84";
    static const char* const kSameDatum[] = {"CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS",
                                             "IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
    if (source->IsSame(target.get(), kSameDatum)) {
      m_step = NorthingFirst(*source) ? Step::kSwap : Step::kNone;
      return;
    }
  } else {
    m_kind = Coordinates::kKept;
    m_targetText = source ? "kept" : "kept as they are";
    m_targetWkt = ProjectedWkt(source);
    m_step = source && NorthingFirst(*source) ? Step::kSwap : Step::kNone;
    return;
  }
  m_step = Step::kTransform;
  m_transform.reset(OGRCreateCoordinateTransformation(source, target.get()));
  if (!m_transform)
    throw ImportError("PROJ finds no transformation from " + m_sourceText + " to " +
                      m_targetText);
  if (m_kind == Coordinates::kProjected) FindCut(*source, *target);
}

void CoordinateSystem::FindCut(const OGRSpatialReference& source,
                               const OGRSpatialReference& target) {
  if (!source.IsGeographic() || !target.IsProjected()) return;
  m_cuts = true;
  m_longitudeFirst = !NorthingFirst(source);
  double central = 0.0;
  for (const char* name : {SRS_PP_CENTRAL_MERIDIAN, SRS_PP_LONGITUDE_OF_CENTER,
                           SRS_PP_LONGITUDE_OF_ORIGIN, SRS_PP_LONGITUDE_OF_POINT_1}) {
    OGRErr error = OGRERR_NONE;
    const double value = target.GetNormProjParm(name, 0.0, &error);
    if (error == OGRERR_NONE) {
      central = value;
      break;
    }
  }
  m_cut = OppositeMeridian(central);
  // Mercator's poles lie at infinity; maps that use it stop where the map is square.
  for (const double pole : {90.0, -90.0}) {
    double x = m_longitudeFirst ? central : pole;
    double y = m_longitudeFirst ? pole : central;
    int ok = 0;
    if (!m_transform->Transform(1, &x, &y, nullptr, &ok) || !ok || !std::isfinite(x) ||
        !std::isfinite(y) || std::fabs(x) > 1e15 || std::fabs(y) > 1e15)
      m_maxLatitude = 85.0511287798;
  }
}

CoordinateSystem::~CoordinateSystem() = default;

bool CoordinateSystem::Apply(std::vector<double>& x, std::vector<double>& y) {
  switch (m_step) {
    case Step::kNone:
      return true;
    case Step::kSwap:
      std::swap(x, y);
      return true;
    case Step::kTransform:
      break;
  }
  m_success.resize(x.size());
  if (!m_transform->Transform(static_cast<int>(x.size()), x.data(), y.data(), nullptr,
                              m_success.data()))
    return false;
  for (const int ok : m_success) {
    if (!ok) return false;
  }
  return true;
}

}  // namespace vuma::import::internal
