// vumamap html: the viewer page of a setting as one self-contained file.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/web/offline_page.h"

namespace vuma::cli {

namespace {

// The map's width in pixels that the offline page keeps the points for, at twice that detail.
constexpr int kDetailWidth = 1000;

}  // namespace

int RunHtml(const Options& o) {
  if (!render::ThematicMap::IsDataFile(o.files[0])) {
    const std::string option = FirstGivenOf(o, kThemeOptions);
    if (!option.empty())
      throw UsageError(option + " needs a map data file (.mdf); a map alone is drawn as outlines");
  }
  render::ThematicMap map;
  Load(map, o.files[0], o.quiet, 0);
  RefuseToOverwrite(o.output, map.InputFiles());
  map.ApplyView(o.view);
  if (map.HasData()) NoteTheme(map, map.ApplyTheme(o.theme));
  WriteText(o.output, web::OfflinePage(map, web::Setting{o.theme, o.view}, kDetailWidth));
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
