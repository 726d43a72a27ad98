// The viewer's page as one self-contained HTML file: the page's style sheet and script
// inline, and the scenes the page can show without a server precomputed by the library.
// Calls the theme and render components and the library.
#pragma once

#include <string>

#include "vumamap/theme/thematic_map.h"
#include "vumamap/web/setting_params.h"

namespace vuma::web {

// The page for the setting, its rings reduced for a map `width` pixels wide shown at up to
// twice that (10 to 16000 pixels).
//
// What it holds: every area the page can draw, with its codes and name; the views it can
// reach by clicking and zooming out (the setting's view, and the view the library's ZoomTo
// gives for the whole map and for every area that has areas below it), each with its own
// drawing: the rings of its areas in that view's coordinates (a zoom fitted around its own
// middle, north up, when the map has map coordinates), dissolved outlines for areas drawn by
// the areas below them, the borders and labels of the setting's style; and choices of
// what to show: the setting's theme, then each other variable on its own with the same
// classification and colours. For every view and choice it holds the title and the legends
// (bounds, colours, counts) for every interval count the theme allows (1 to 7, or the one
// its user bounds or colours fix); for every choice every area's value and value text, which
// the page classifies by the legend's lower bounds as the library does.
//
// Cost: for V views, C choices, I interval counts and N areas, O(V C I N log N) time for the
// legends and O(V N + V C I + C N + P) space, P the points kept. Raises theme::SettingError for a setting the
// file cannot take, as ThematicMap::ApplyView and ApplyTheme do.
// With `embed`, the page fills the width of its container and keeps the map's shape, with
// the legend below and no controls.
VUMAMAP_API std::string OfflinePage(theme::ThematicMap& map, const Setting& setting,
                                    int width, bool embed = false);

}  // namespace vuma::web
