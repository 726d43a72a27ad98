// MapExplorer: the answers of the viewer's JSON interface for one loaded document: its
// facts, the scene of a setting (areas, colours, legend, rings reduced to a screen's
// resolution), the legend alone, the areas under a drawing point, and the view a zoom in or
// out leads to. The library does the work: the view and theme of each request are applied
// anew (ThematicMap::ApplyView, ApplyTheme), the scene is BuildScene's, pointing is the
// library's hit test, zooming its ZoomTo and ZoomOut.
//
// The library may be used from one thread at a time per document, so every answer holds the
// explorer's lock while it uses the document: answers may be asked for from any number of
// threads, and they are computed one after another. Calls the theme and render components and the
// library.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "vumamap/theme/thematic_map.h"
#include "vumamap/web/setting_params.h"

namespace vuma::web {

namespace internal {
class ScenePieces;
}

// The most points a scene may hold after its rings are reduced: about 30 MB of text.
constexpr long long kMaxScenePoints = 2000000;

// An answer: the HTTP status (200, or 400 with {"error": reason} for parameters that do not
// fit, 500 for a failure of the library) and the JSON text.
struct Answer {
  int status = 200;
  std::string json;
};

// An answer whose text comes in pieces when it is a success: the pieces, or the status and
// JSON text of a failure.
struct PiecedAnswer {
  int status = 200;
  std::string json;
  std::shared_ptr<internal::ScenePieces> pieces;
};

// Whether the map's zooms are fitted around their own middle (north up there): a map in
// longitude and latitude that has map coordinates, or whose data file's map gives them (they
// are loaded then). Each such zoom draws from coordinates of its own, so its rings are
// simplified anew: linear in the map's points and O(n log n) in the zoom's.
VUMAMAP_API bool CanRefit(theme::ThematicMap& map);

class VUMAMAP_API MapExplorer {
 public:
  // The map stays loaded and is used by no one else while the explorer lives. A scene of
  // more than max_scene_points points is answered 413.
  explicit MapExplorer(theme::ThematicMap& map, long long max_scene_points = kMaxScenePoints);
  MapExplorer(const MapExplorer&) = delete;
  MapExplorer& operator=(const MapExplorer&) = delete;

  // {name, file, hasData, levels: [{level, name, areas}], defaultLevel, variables, calcs:
  // [{word, name}], methods, schemes, palettes: [{name, kind}], maxIntervals}.
  Answer Facts();
  // The setting's parameters, px, the pixels along the longer side the rings are reduced
  // for (0 to 16000, 0: not reduced; default 1200), and ratio, the screen's pixels to a CSS
  // pixel (1 to 4, default 1) that labels are placed for: {title, subtitle, source, outline,
  // outlineWidth, background, legendTitle, legend: [{color, range, low, high, count,
  // noData}], view: {zoom, rootName, level}, extent, cell, areas: [{codes, id, name, value,
  // fill, sub, rings}], borders, graticule: [[x0, y0, x1, y1, ...]] (open lines),
  // borderWidth, labels: [{text, x, y}], scaleBar: {unit, kmPerUnit} or null, points, note,
  // palette},
  // the note saying what the legend cannot show (no value at this level, fewer values than
  // intervals) or empty, the palette the areas are coloured by (the setting's, or the
  // default the setting was completed with; empty for a scheme, own colours or a map
  // alone). An area drawn by the areas below it has its dissolved outline as its rings; a
  // zoom is fitted around its own middle when the map has map coordinates (CanRefit).
  // 413 when the reduced rings hold more points than the explorer allows. Linear in the
  // points drawn, after the legend's O(n log n) for n areas.
  Answer Scene(const Params& params);
  // The same scene with its text in pieces, written after the lock is given back.
  PiecedAnswer SceneInPieces(const Params& params);
  // The setting's parameters: {title, legendTitle, legend, view, note}, the title and the
  // legend's heading as the scene gives them.
  Answer Legend(const Params& params);
  // The setting's parameters and the drawing point x, y: {x, y, areas: [{codes, name,
  // value}]}, every area drawn whose outline holds the point (none outside the map). Linear
  // in the points of the areas drawn.
  Answer Hit(const Params& params);
  // The setting's parameters and either in=CODES (an area to zoom into) or out=1: {changed,
  // view: {zoom, rootName, level}}, the view the library's ZoomTo or ZoomOut leads to from
  // the setting's view. Zooming out of the whole map changes nothing.
  Answer Zoom(const Params& params);

 private:
  template <class Work>
  Answer Locked(Work work);

  theme::ThematicMap& m_map;
  long long m_max_scene_points;
  const bool m_refit;  // zooms are fitted around their own middle
  std::mutex m_mutex;
};

}  // namespace vuma::web
