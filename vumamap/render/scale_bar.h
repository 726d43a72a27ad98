// The scale bar: how many kilometres a unit of the drawing stands for at the middle of the
// map, measured through the inverse of the map's projection and the distance on the globe,
// and the round length (1, 2 or 5 times a power of ten, in kilometres or miles) a bar of the
// page shows. Refuses a map whose scale changes too much across it for one bar to tell it.
// Calls the thematic map.
#pragma once

#include <optional>
#include <string>

#include "vumamap/theme/picture_style.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::render {

constexpr double kKilometresPerMile = 1.609344;
// The mean radius of the Earth (IUGG), of the sphere distances are measured on.
constexpr double kEarthRadiusKm = 6371.0088;
// How far, as a share, the scale at the middle of an edge of the map may differ from the
// scale at its middle before a bar would mislead.
constexpr double kScaleTolerance = 0.10;

struct ScaleBarFacts {
  theme::DistanceUnit unit = theme::DistanceUnit::kKilometre;
  double kmPerUnit = 0;  // ground kilometres per drawing unit at the middle of the map
};

// The great-circle distance between two points (degrees) on the sphere of kEarthRadiusKm,
// by the haversine formula: within 0.5 % of the ellipsoid's geodesic, well within what a bar
// can show.
VUMAMAP_API double GroundKm(LonLat a, LonLat b);

// The scale of the current view at the middle of `extent` (drawing coordinates of the areas
// drawn): the ground length of a short horizontal step there. Raises SettingError, saying
// why, when the map has no known coordinate system (or no map coordinates), when the
// projection has no point at the middle or at the middle of an edge, and when the scale there
// differs from the middle's by more than kScaleTolerance (a map of the whole world).
VUMAMAP_API ScaleBarFacts MeasureScale(const theme::ThematicMap& map, const DrawingExtent& extent,
                                       theme::DistanceUnit unit);

// The greatest length of 1, 2 or 5 times a power of ten that is at most `most` (> 0).
VUMAMAP_API double RoundLength(double most);

// The bar's text: "50 km", "0.5 mi", "2,000 km".
VUMAMAP_API std::string LengthText(double length, theme::DistanceUnit unit);

}  // namespace vuma::render
