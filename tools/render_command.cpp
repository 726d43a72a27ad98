// vumamap render: the scene of a thematic map (or of a map's outlines) written as SVG.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/svg_writer.h"

namespace vuma::cli {

int RunRender(const Options& o) {
  if (!render::ThematicMap::IsDataFile(o.files[0])) {
    const std::string option = FirstGivenOf(o, kThemeOptions);
    if (!option.empty())
      throw UsageError(option + " needs a map data file (.mdf); a map alone is drawn as outlines");
  }
  render::ThematicMap map;
  Load(map, o.files[0], o.quiet, 0);
  RefuseToOverwrite(o.output, map.InputFiles());
  const std::vector<CMapOb*> areas = map.ApplyView(o.view);
  if (map.HasData()) NoteTheme(map, map.ApplyTheme(o.theme));
  WriteWhole(o.output, render::RenderSvg(render::BuildScene(map, areas), o.width));
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
