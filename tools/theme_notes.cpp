// Notes about a theme.
#include "tools/theme_notes.h"

#include <string>

#include "tools/host_ui.h"

namespace vuma::cli {

namespace {

// "level 2", "levels 1 and 2", "levels 1, 2 and 3".
std::string LevelList(const std::vector<int>& levels) {
  std::string text = levels.size() == 1 ? "level " : "levels ";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) text += i + 1 == levels.size() ? " and " : ", ";
    text += std::to_string(levels[i]);
  }
  return text;
}

}  // namespace

void NoteTheme(render::ThematicMap& map, const render::ThemeFacts& facts) {
  if (facts.withValue == 0) {
    std::string note = "no area at level " + std::to_string(map.Map().GetDrawLevel()) +
                       " has a value for " + facts.shown;
    note += facts.levelsWithValues.empty()
                ? "; no area of the view has one"
                : "; the values are at " + LevelList(facts.levelsWithValues) + " (--level)";
    HostUi::Note(note);
  } else if (facts.distinctValues < facts.intervals) {
    HostUi::Note("only " + std::to_string(facts.distinctValues) + " distinct " +
                 (facts.distinctValues == 1 ? "value" : "values") + " for " +
                 std::to_string(facts.intervals) +
                 " intervals; the legend shows the intervals that hold them");
  }
}

}  // namespace vuma::cli
