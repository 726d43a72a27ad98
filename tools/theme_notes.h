// What the host tells the user about a theme that the legend cannot show: that no area drawn
// has a value, and where the values are; that there are fewer distinct values than intervals.
// And the loading of a themed map that the commands writing a picture share.
#pragma once

#include <vector>

#include "tools/options.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::cli {

// Notes on standard error (none when quiet) about the theme just applied to `map`.
void NoteTheme(theme::ThematicMap& map, const theme::ThemeFacts& facts);

// Lays the loaded map on the frame as the options say: projected (--project), with insets
// (--inset, --layout). Raises the thematic map's SettingError and LoadError.
void LayOutMap(theme::ThematicMap& map, const Options& o);

// Loads the command's file for an output (-o): refuses theme options for a map alone and an
// output that is one of the inputs, applies the view and (for data) the theme, and notes what
// the legend cannot show. Returns the areas drawn. Raises UsageError and the load's failures.
std::vector<CMapOb*> LoadThemedMap(theme::ThematicMap& map, const Options& o);

}  // namespace vuma::cli
