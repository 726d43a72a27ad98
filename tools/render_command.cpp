// vumamap render: the scene of a thematic map (or of a map's outlines), laid out on a page
// and written as SVG, PNG or PDF by the output's name.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_ui.h"
#include "tools/picture_files.h"
#include "tools/theme_notes.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/scene_detail.h"

namespace vuma::cli {

int RunRender(const Options& o) {
  const render::PictureFormat format = OutputFormat(o.output);
  theme::ThematicMap map;
  const std::vector<CMapOb*> areas = LoadThemedMap(map, o);
  render::Scene scene = render::BuildScene(map, areas, o.style);
  const render::PageLayout layout = render::LayoutPage(scene, o.page);
  const double detail = render::DetailPixels(o.page, format);
  const render::DetailFacts facts = render::ApplyDetail(map, scene, layout, detail);
  if (o.verbose) HostUi::Note(render::DetailText(facts, detail));
  WritePicture(o.output, format, scene, layout, o.page.dpi);
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
