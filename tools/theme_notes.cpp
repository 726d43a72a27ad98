// Notes about a theme: the theme component words them, the terminal shows them.
#include "tools/theme_notes.h"

#include <string>

#include "tools/host_files.h"
#include "tools/host_ui.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::cli {

void NoteTheme(theme::ThematicMap& map, const theme::ThemeFacts& facts) {
  const std::string note = theme::ThemeNote(map.Map().GetDrawLevel(), facts, " (--level)");
  if (!note.empty()) HostUi::Note(note);
}

void LayOutMap(theme::ThematicMap& map, const Options& o) {
  if (!o.project.empty()) map.Project(o.project);
  if (!o.insets.empty()) map.SetInsets(o.insets);
}

std::vector<CMapOb*> LoadThemedMap(theme::ThematicMap& map, const Options& o) {
  if (!theme::ThematicMap::IsDataFile(o.files[0])) {
    const std::string option = FirstGivenOf(o, kThemeOptions);
    if (!option.empty())
      throw UsageError(option + " needs a map data file (.mdf); a map alone is drawn as outlines");
  }
  // A compiled map with its map coordinates, from which a view makes its drawing points.
  Load(map, o.files[0], o.quiet, 1);
  LayOutMap(map, o);
  RefuseToOverwrite(o.output, map.InputFiles());
  std::vector<CMapOb*> areas = map.ApplyView(o.view);
  if (map.HasData()) NoteTheme(map, map.ApplyTheme(o.theme));
  return areas;
}

}  // namespace vuma::cli
