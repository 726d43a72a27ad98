// What the host tells the user about a theme that the legend cannot show: that no area drawn
// has a value, and where the values are; that there are fewer distinct values than intervals.
#pragma once

#include "vumamap/render/thematic_map.h"

namespace vuma::cli {

// Notes on standard error (none when quiet) about the theme just applied to `map`.
void NoteTheme(render::ThematicMap& map, const render::ThemeFacts& facts);

}  // namespace vuma::cli
