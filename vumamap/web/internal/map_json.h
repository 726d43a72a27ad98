// The JSON of what the viewer shows, shared by the server's answers and the offline page:
// the facts of a loaded document, the view, legend rows, and the areas of a scene with their
// rings reduced to a screen's resolution. Internal to the web component: its public headers
// hand out JSON text only. Calls the theme and render components and the library.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::web::internal {

using nlohmann::json;

// The finest resolution a client may ask for, in pixels along the longer side of the view.
constexpr int kMaxPixels = 16000;

// Name, file, level names with their area counts, the default draw level, variables, and
// the words of calculations, methods, schemes and palettes. Applies the default view to find the
// default level.
json FactsJson(theme::ThematicMap& map);

// The current draw root (as codes, "" for the whole map, and its name) and draw level.
json ViewJson(CVUMAMap& map);

json LegendJson(const std::vector<theme::LegendRow>& rows);

// The cell, in drawing units, of `pixels` pixels along the longer side of the areas' extent;
// 1 (no reduction) for pixels 0. Linear in the areas' points.
double CellFor(const std::vector<CMapOb*>& areas, int pixels);

// The ring's drawing points reduced to the cell, from its points as `detail` simplified
// them when it holds them; empty for a ring smaller than a cell or dropped.
std::vector<CPoint> ReducedRing(const CPolygon& ring, double cell,
                                const SimplifiedRings* detail = nullptr);

// The rings as arrays [x0, y0, x1, y1, ...] of drawing coordinates reduced to the cell, from
// their points as `detail` simplified them when it holds them; rings smaller than a cell (or
// dropped by the simplification) are left out. `points` grows by the points written.
json RingsJson(const std::vector<const CPolygon*>& rings, double cell, long long& points,
               const SimplifiedRings* detail = nullptr);

// The extent [minX, minY, maxX, maxY] of the areas' drawing points (y as in the drawing
// frame, negative downward).
json ExtentJson(const std::vector<CMapOb*>& areas);

// The style for the view applied now: its borders left out where they do not fit the view
// (their level not above the draw level, or above the draw root), since a page moves
// between views that a setting's borders fit and views they do not.
theme::Style ViewStyle(const theme::Style& style, CVUMAMap& doc);

// An area's rings as RingsJson gives them, or, for an area drawn by the areas below it, its
// dissolved outline reduced to the cell.
json AreaRingsJson(const render::SceneArea& area, double cell, long long& points);

// The boundaries of the scene's upper-level areas (its borders) as rings reduced to the cell.
json BordersJson(const render::Scene& scene, double cell, long long& points);

// The scene's lines of longitude and latitude as open lines [x0, y0, x1, y1, ...] of drawing
// coordinates reduced to the cell; lines within one cell are left out. `points` grows by the
// points written.
json GraticuleJson(const render::Scene& scene, double cell, long long& points);

// The scale bar the scene asks for, {unit: "km" or "mi", kmPerUnit: ground kilometres per
// drawing unit at the map's middle}, from which the page draws a bar of a round length for
// its own zoom; null for none.
json ScaleBarJson(const render::Scene& scene);

// The labels of the scene's areas that fit on a screen where a pixel is `unitsPerPixel`
// drawing units: [{text, x, y}], the centre of each in drawing coordinates.
json LabelsJson(const render::Scene& scene, double unitsPerPixel);

// The JSON as text; text that is not UTF-8 is replaced, not refused.
std::string Text(const json& value);
// {"error": reason} as text.
std::string ErrorText(const std::string& reason);

// The JSON as text that is safe inside an HTML script element.
std::string ScriptSafe(const json& value);

}  // namespace vuma::web::internal
