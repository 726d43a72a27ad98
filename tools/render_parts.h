// The parts of the host's commands that draw through the render component: palettes' swatch
// sheet (-o) and hit's point of the picture (--svg). In a build without the component each
// says which packages to install (missing_commands.cpp).
#pragma once

#include <optional>
#include <vector>

#include "tools/options.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::cli {

// Writes the sheet of every palette at the theme's number of intervals to o.output.
void WriteSwatchSheet(const Options& o);

// The drawing point under the point (x, y) of the picture that render draws of `areas` with
// the same options; nothing when the picture has no map.
std::optional<CPoint> PicturePoint(theme::ThematicMap& map, const std::vector<CMapOb*>& areas,
                                   const Options& o, double x, double y);

}  // namespace vuma::cli
