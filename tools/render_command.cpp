// vumamap render: the scene of a thematic map (or of a map's outlines), laid out on a page
// and written as SVG, PNG or PDF by the output's name.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"

namespace vuma::cli {

int RunRender(const Options& o) {
  const render::PictureFormat format = OutputFormat(o.output);
  render::ThematicMap map;
  const std::vector<CMapOb*> areas = LoadThemedMap(map, o);
  const render::Scene scene = render::BuildScene(map, areas, o.style);
  WritePicture(o.output, format, scene, render::LayoutPage(scene, o.page), o.page.dpi);
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
