// Notes about a theme: the render component words them, the terminal shows them.
#include "tools/theme_notes.h"

#include <string>

#include "tools/host_ui.h"
#include "vumamap/render/theme_text.h"

namespace vuma::cli {

void NoteTheme(render::ThematicMap& map, const render::ThemeFacts& facts) {
  const std::string note = render::ThemeNote(map.Map().GetDrawLevel(), facts, " (--level)");
  if (!note.empty()) HostUi::Note(note);
}

}  // namespace vuma::cli
