// The drawing parts of palettes and hit, through the render component.
#include "tools/render_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/picture_files.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"

namespace vuma::cli {

namespace {

// The drawing coordinate nearest to v, held to the coordinates' range.
LONG Nearest(double v) {
  return static_cast<LONG>(std::lround(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

}  // namespace

void WriteSwatchSheet(const Options& o) {
  const render::PictureFormat format = OutputFormat(o.output);
  WritePicture(o.output, format, render::Scene{},
               render::LayoutSwatchSheet(o.theme.intervals, o.page), o.page.dpi);
}

std::optional<CPoint> PicturePoint(theme::ThematicMap& map, const std::vector<CMapOb*>& areas,
                                   const Options& o, double x, double y) {
  const render::PageLayout layout =
      render::LayoutPage(render::BuildScene(map, areas, o.style), o.page);
  if (!layout.hasMap) return std::nullopt;
  return CPoint(Nearest(layout.map.DrawingX(x)), Nearest(layout.map.DrawingY(y)));
}

}  // namespace vuma::cli
