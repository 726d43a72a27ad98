// The graticule's lines: the map's span of longitudes and latitudes, each line followed
// through the projection, and the pieces of it that lie on the map outside the insets.
#include "vumamap/render/graticule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "vumamap/render/internal/segment_clip.h"

namespace vuma::render {

namespace {

constexpr int kGrid = 32;              // cells a side of the grid that finds the span
constexpr double kLongestStep = 0.5;   // degrees, along a line
constexpr int kFewestSteps = 64;       // along a line, however short
constexpr double kTear = 0.25;         // of the map's longer side: a step that long jumps a tear

struct Span {
  double lonMin = 0;
  double lonMax = 0;
  double latMin = 0;
  double latMax = 0;
};

// The longitudes and latitudes of a grid over the map, the middle first; a longitude is
// taken within 180 degrees of the first one found, so that a span across the 180th meridian
// stays whole. The span is widened by a cell, since the grid may miss the extremes between
// its points.
Span LonLatSpan(const theme::ThematicMap& map, const DrawingRect& extent) {
  std::vector<LonLat> found;
  auto take = [&](double x, double y) {
    std::optional<LonLat> p;
    try {
      p = map.ToLonLat(x, y);
    } catch (const theme::LoadError& e) {
      throw theme::SettingError(std::string("a graticule needs the map's coordinate system: ") +
                                e.what());
    }
    if (p && std::isfinite(p->x) && std::isfinite(p->y)) found.push_back(*p);
  };
  const double w = extent.maxX - extent.minX;
  const double h = extent.maxY - extent.minY;
  take(extent.minX + w / 2, extent.minY + h / 2);
  for (int i = 0; i <= kGrid; ++i)
    for (int j = 0; j <= kGrid; ++j) take(extent.minX + w * i / kGrid, extent.minY + h * j / kGrid);
  if (found.empty())
    throw theme::SettingError("no graticule: no point of the map has a longitude and latitude");
  const double reference = found.front().x;
  Span s{reference, reference, found.front().y, found.front().y};
  for (const LonLat& p : found) {
    const double lon = reference + std::remainder(p.x - reference, 360.0);
    s.lonMin = std::min(s.lonMin, lon);
    s.lonMax = std::max(s.lonMax, lon);
    s.latMin = std::min(s.latMin, p.y);
    s.latMax = std::max(s.latMax, p.y);
  }
  const double lonCell = (s.lonMax - s.lonMin) / kGrid;
  const double latCell = (s.latMax - s.latMin) / kGrid;
  s.lonMin -= lonCell;
  s.lonMax += lonCell;
  if (s.lonMax - s.lonMin > 360) {
    s.lonMin = reference - 180;
    s.lonMax = reference + 180;
  }
  s.latMin = std::max(-90.0, s.latMin - latCell);
  s.latMax = std::min(90.0, s.latMax + latCell);
  return s;
}

std::string Degrees(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The multiples of `step` from `low` to `high`.
std::vector<double> Multiples(double low, double high, double step) {
  std::vector<double> out;
  for (double k = std::ceil(low / step); k * step <= high; k += 1) out.push_back(k * step);
  return out;
}

// The line from (lon0, lat0) to (lon1, lat1), straight in degrees, through the projection:
// the runs of points it has, broken where it has none or jumps across a tear.
std::vector<Polyline> Trace(const theme::ThematicMap& map, double lon0, double lat0,
                            double lon1, double lat1, double tear) {
  const double span = std::max(std::fabs(lon1 - lon0), std::fabs(lat1 - lat0));
  const int steps = std::max(kFewestSteps, static_cast<int>(std::ceil(span / kLongestStep)));
  std::vector<Polyline> runs(1);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    std::optional<CPoint> p;
    try {
      p = map.ToDrawingPoint(lon0 + (lon1 - lon0) * t, lat0 + (lat1 - lat0) * t);
    } catch (const theme::SettingError&) {
      // No point here: the run ends.
    }
    Polyline& run = runs.back();
    const bool jumps = p && !run.empty() &&
                       std::hypot(double(p->x) - run.back().x, double(p->y) - run.back().y) > tear;
    if ((!p || jumps) && !run.empty()) runs.emplace_back();
    if (p) runs.back().push_back(*p);
  }
  return runs;
}

struct Interval {
  double from;
  double to;
};

// The parts of [0, 1] of the segment inside `keep` and in no hole, in order.
std::vector<Interval> KeptParts(double ax, double ay, double bx, double by,
                                const DrawingRect& keep, const std::vector<DrawingRect>& holes) {
  std::vector<Interval> parts;
  double t0 = 0;
  double t1 = 0;
  if (!internal::ClipSegment(ax, ay, bx, by, keep, t0, t1)) return parts;
  parts.push_back({t0, t1});
  for (const DrawingRect& hole : holes) {
    double h0 = 0;
    double h1 = 0;
    if (!internal::ClipSegment(ax, ay, bx, by, hole, h0, h1) || h0 >= h1) continue;
    std::vector<Interval> left;
    for (const Interval& part : parts) {
      if (part.from < h0) left.push_back({part.from, std::min(part.to, h0)});
      if (part.to > h1) left.push_back({std::max(part.from, h1), part.to});
    }
    parts = std::move(left);
  }
  return parts;
}

CPoint At(const CPoint& a, const CPoint& b, double t) {
  return CPoint(static_cast<LONG>(std::lround(a.x + (double(b.x) - a.x) * t)),
                static_cast<LONG>(std::lround(a.y + (double(b.y) - a.y) * t)));
}

}  // namespace

std::vector<Polyline> ClipLine(const Polyline& line, const DrawingRect& keep,
                               const std::vector<DrawingRect>& holes) {
  std::vector<Polyline> pieces;
  Polyline piece;
  auto finish = [&] {
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
    piece.clear();
  };
  auto add = [&](const CPoint& p) {
    if (piece.empty() || piece.back() != p) piece.push_back(p);
  };
  bool continues = false;  // the piece reaches the start of the next segment
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const CPoint& a = line[i];
    const CPoint& b = line[i + 1];
    const std::vector<Interval> parts = KeptParts(a.x, a.y, b.x, b.y, keep, holes);
    if (parts.empty() || parts.front().from > 0 || !continues) finish();
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) finish();
      add(At(a, b, parts[k].from));
      add(At(a, b, parts[k].to));
    }
    continues = !parts.empty() && parts.back().to >= 1;
  }
  finish();
  return pieces;
}

std::vector<Polyline> BuildGraticule(const theme::ThematicMap& map, const DrawingRect& extent,
                                     const std::vector<DrawingRect>& holes, double degrees) {
  const Span span = LonLatSpan(map, extent);
  std::vector<double> meridians = Multiples(span.lonMin, span.lonMax, degrees);
  // Around the whole globe the last meridian is the first again.
  if (meridians.size() > 1 && meridians.back() - meridians.front() >= 360 - 1e-9)
    meridians.pop_back();
  std::vector<double> parallels;
  for (double lat : Multiples(span.latMin, span.latMax, degrees))
    if (std::fabs(lat) < 90) parallels.push_back(lat);
  const std::size_t lines = meridians.size() + parallels.size();
  if (lines > static_cast<std::size_t>(kMostGraticuleLines))
    throw theme::SettingError("a graticule every " + Degrees(degrees) + " degrees would draw " +
                              std::to_string(lines) +
                              " lines over this map, more than " +
                              std::to_string(kMostGraticuleLines) + ": take a wider step");
  const double tear =
      kTear * std::max(extent.maxX - extent.minX, extent.maxY - extent.minY);
  std::vector<Polyline> out;
  auto add = [&](const std::vector<Polyline>& runs) {
    for (const Polyline& run : runs)
      for (Polyline& piece : ClipLine(run, extent, holes)) out.push_back(std::move(piece));
  };
  for (double lon : meridians) add(Trace(map, lon, span.latMin, lon, span.latMax, tear));
  for (double lat : parallels) add(Trace(map, span.lonMin, lat, span.lonMax, lat, tear));
  return out;
}

}  // namespace vuma::render
