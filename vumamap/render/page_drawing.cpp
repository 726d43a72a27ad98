// The order in which every back end draws a page.
#include "vumamap/render/internal/page_drawing.h"

#include "vumamap/render/outline_width.h"

namespace vuma::render::internal {

namespace {

constexpr COLORREF kFrameColor = 0x999999;
constexpr double kFrameWidth = 1;
constexpr double kInsetFrameWidth = 0.8;
constexpr COLORREF kSwatchEdgeColor = 0x444444;
constexpr double kSwatchEdgeWidth = 0.6;
constexpr COLORREF kBarBacking = 0xFFFFFF;
constexpr COLORREF kBarColor = 0x222222;
constexpr COLORREF kGraticuleColor = 0xB4B4B4;
constexpr double kGraticuleWidth = 0.5;

}  // namespace

void DrawPage(const Scene& scene, const PageLayout& layout, Canvas& canvas) {
  canvas.Background(layout.background);
  canvas.Text(layout.title, "title");
  canvas.Text(layout.subtitle, "subtitle");
  if (layout.hasMap) {
    canvas.BeginMap(layout.map, scene.outline, OutlineWidthOnPage(scene, layout.map.scale));
    for (const SceneArea& area : scene.areas) canvas.Area(area);
    if (!scene.graticule.empty()) canvas.Lines(scene.graticule, kGraticuleColor, kGraticuleWidth);
    if (!scene.borders.empty()) canvas.Borders(scene.borders, scene.outline, scene.borderWidth);
    if (!scene.insetFrames.empty()) canvas.Borders(scene.insetFrames, kFrameColor, kInsetFrameWidth);
    canvas.EndMap();
    if (!layout.labels.empty()) {
      canvas.BeginGroup("labels");
      for (const TextBlock& label : layout.labels) canvas.Text(label, "label");
      canvas.EndGroup();
    }
    if (layout.hasScaleBar) {
      const ScaleBarFrame& bar = layout.scaleBar;
      canvas.BeginGroup("scale-bar");
      canvas.Box(bar.backing, kBarBacking, kFrameColor, kSwatchEdgeWidth);
      canvas.Box(bar.bar, kBarColor, kBarColor, 0);
      canvas.Text(bar.text, nullptr);
      canvas.EndGroup();
    }
  }
  if (layout.hasLegend) {
    const LegendFrame& legend = layout.legend;
    canvas.BeginGroup("legend");
    canvas.Box(legend.box, layout.background, kFrameColor, kFrameWidth);
    canvas.Text(legend.heading, "heading");
    for (const LegendEntry& entry : legend.entries) {
      canvas.BeginGroup("entry");
      for (const Swatch& s : entry.swatches)
        canvas.Box(s.box, s.color, kSwatchEdgeColor, kSwatchEdgeWidth);
      canvas.Text(entry.text, nullptr);
      canvas.EndGroup();
    }
    canvas.EndGroup();
  }
  canvas.Text(layout.source, "source");
}

}  // namespace vuma::render::internal
