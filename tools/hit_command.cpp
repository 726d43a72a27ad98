// vumamap hit: the areas at the draw level under a point given in drawing coordinates, by
// longitude and latitude, or as a point of the rendered picture.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/render_parts.h"
#include "tools/theme_notes.h"
#include "vumamap/theme/area_codes.h"

namespace vuma::cli {

namespace {

LONG Coordinate(const char* name, const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end)
    throw UsageError(std::string(name) + " wants a whole drawing coordinate, not '" + text + "'");
  return value;
}

double Number(const char* name, const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto res = std::from_chars(begin, end, value);
  if (res.ec != std::errc() || res.ptr != end || begin == end || !std::isfinite(value))
    throw UsageError(std::string(name) + " wants a number, not '" + text + "'");
  return value;
}

}  // namespace

int RunHit(const Options& o) {
  const bool drawing = o.point == PointKind::kDrawing;
  const LONG dx = drawing ? Coordinate("X", o.files[1]) : 0;
  const LONG dy = drawing ? Coordinate("Y", o.files[2]) : 0;
  const double x = drawing ? dx : Number(o.point == PointKind::kLonLat ? "LON" : "X", o.files[1]);
  const double y = drawing ? dy : Number(o.point == PointKind::kLonLat ? "LAT" : "Y", o.files[2]);

  theme::ThematicMap map;
  Load(map, o.files[0], o.quiet, 1);
  LayOutMap(map, o);
  theme::View view = o.view;
  view.mapCoordinates = o.point == PointKind::kLonLat;
  const std::vector<CMapOb*> areas = map.ApplyView(view);
  if (map.HasData()) map.ApplyTheme(o.theme);
  CPoint pt(dx, dy);
  if (o.point == PointKind::kLonLat) pt = map.ToDrawingPoint(x, y);  // raises without a frame
  if (o.point == PointKind::kSvg) {
    const std::optional<CPoint> drawn = PicturePoint(map, areas, o, x, y);
    if (!drawn) {
      std::printf("no area at %s %s\n", o.files[1].c_str(), o.files[2].c_str());
      return 0;
    }
    pt = *drawn;
  }
  int found = 0;
  for (CMapOb* area : areas) {
    // An area drawn unwrapped across the 180th meridian has its own frame.
    if (o.point == PointKind::kLonLat) pt = map.ToDrawingPoint(x, y, area);
    if (!AreaContains(area, pt)) continue;
    ++found;
    std::printf("%s\t%s", map.Identifier(*area).c_str(),
                area->GetName().ToUtf8().c_str());
    if (map.HasData()) std::printf("\t%s", map.ValueOf(area).c_str());
    std::printf("\n");
  }
  if (!found) std::printf("no area at %s %s\n", o.files[1].c_str(), o.files[2].c_str());
  return 0;
}

}  // namespace vuma::cli
