// The scale bar's measure: drawing points taken back to longitude and latitude, and the
// distance between them on the globe.
#include "vumamap/render/scale_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vuma::render {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStepShare = 0.01;  // of the map's wider side, the step measured

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Ground kilometres per drawing unit of the horizontal step from (x, y), `step` units long;
// nothing where the projection has no point.
std::optional<double> KmPerUnit(const theme::ThematicMap& map, double x, double y, double step) {
  const std::optional<LonLat> a = map.ToLonLat(x, y);
  const std::optional<LonLat> b = map.ToLonLat(x + step, y);
  if (!a || !b) return std::nullopt;
  const double km = GroundKm(*a, *b) / step;
  if (!std::isfinite(km) || km <= 0) return std::nullopt;
  return km;
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", share * 100);
  return text;
}

}  // namespace

double GroundKm(LonLat a, LonLat b) {
  const double dLat = Radians(b.y - a.y);
  const double dLon = Radians(b.x - a.x);
  const double h = std::pow(std::sin(dLat / 2), 2) +
                   std::cos(Radians(a.y)) * std::cos(Radians(b.y)) * std::pow(std::sin(dLon / 2), 2);
  return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

ScaleBarFacts MeasureScale(const theme::ThematicMap& map, const DrawingExtent& extent,
                           theme::DistanceUnit unit) {
  if (extent.Empty()) throw theme::SettingError("a scale bar needs a map with points");
  const double minX = static_cast<double>(extent.minX);
  const double maxX = static_cast<double>(extent.maxX);
  const double minY = static_cast<double>(extent.minY);
  const double maxY = static_cast<double>(extent.maxY);
  const double step = std::max(1.0, kStepShare * std::max(maxX - minX, maxY - minY));
  const double midX = (minX + maxX) / 2;
  const double midY = (minY + maxY) / 2;
  std::optional<double> middle;
  try {
    middle = KmPerUnit(map, midX - step / 2, midY, step);
  } catch (const theme::LoadError& e) {
    throw theme::SettingError(std::string("a scale bar needs the map's coordinate system: ") + e.what());
  }
  if (!middle) throw theme::SettingError("a scale bar needs a point of the projection at the map's middle");
  // The step at an edge is taken inward, where the projection still has points.
  const struct {
    const char* edge;
    double x;
    double y;
  } edges[] = {{"left", minX, midY},
               {"right", maxX - step, midY},
               {"top", midX - step / 2, maxY},
               {"bottom", midX - step / 2, minY}};
  for (const auto& e : edges) {
    const std::optional<double> there = KmPerUnit(map, e.x, e.y, step);
    if (!there)
      throw theme::SettingError(std::string("no scale bar: the projection has no point at the ") + e.edge +
                         " edge of the map, so its scale cannot be told there");
    const double change = std::fabs(*there / *middle - 1);
    if (change > kScaleTolerance)
      throw theme::SettingError(std::string("no scale bar: the scale at the ") + e.edge +
                         " edge of the map differs from the middle's by " + Percent(change) +
                         ", more than " + Percent(kScaleTolerance) +
                         ", so one bar would mislead (a map of much of the world?)");
  }
  return {unit, *middle};
}

double RoundLength(double most) {
  double power = std::pow(10.0, std::floor(std::log10(most)));
  // log10 may land a hair off a power of ten.
  if (power * 10 <= most) power *= 10;
  if (power > most) power /= 10;
  for (double factor : {5.0, 2.0}) {
    if (factor * power <= most) return factor * power;
  }
  return power;
}

std::string LengthText(double length, theme::DistanceUnit unit) {
  char text[64];
  if (length >= 1)
    std::snprintf(text, sizeof text, "%.0f", length);
  else
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(std::ceil(-std::log10(length) - 1e-9)),
                  length);
  std::string digits = text;
  // Thousands grouped by commas: "2,000".
  const std::size_t point = digits.find('.');
  for (long i = static_cast<long>(point == std::string::npos ? digits.size() : point) - 3; i > 0;
       i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits + (unit == theme::DistanceUnit::kMile ? " mi" : " km");
}

}  // namespace vuma::render
