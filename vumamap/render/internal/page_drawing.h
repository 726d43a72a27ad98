// What every back end draws, in one order: a back end is a canvas that draws the primitives
// of a page (boxes, lines of text, the areas of the map), and DrawPage walks the layout and
// the scene over it, so that SVG, PNG and PDF show the same things in the same places.
// Calls nothing but the canvas.
#pragma once

#include <memory>
#include <vector>

#include "vumamap/render/page_layout.h"

namespace vuma::render::internal {

// The rings that draw an area, each as its points and their number: its outline when it has
// one, else its rings, simplified when the scene is drawn at a detail (a ring dropped there
// is not visited).
template <class Visit>
void ForEachRing(const SceneArea& area, Visit visit) {
  if (area.outline) {
    for (const Ring& ring : *area.outline)
      visit(ring.points.data(), static_cast<int>(ring.points.size()));
    return;
  }
  for (const CPolygon* ring : area.rings) {
    const std::vector<CPoint>* simplified = area.detail ? area.detail->Find(ring) : nullptr;
    if (!simplified)
      visit(ring->GetData(), ring->GetSize());
    else if (!simplified->empty())
      visit(simplified->data(), static_cast<int>(simplified->size()));
  }
}

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Background(COLORREF color) = 0;
  // Groups of what follows, named for the picture's readers ("legend", "entry"); nothing for
  // a back end without groups.
  virtual void BeginGroup(const char* role) = 0;
  virtual void EndGroup() = 0;
  virtual void Text(const TextBlock& block, const char* role) = 0;
  // A box filled with `fill`, its edge drawn `strokeWidth` wide in `stroke`.
  virtual void Box(const Rect& box, COLORREF fill, COLORREF stroke, double strokeWidth) = 0;
  // The map: each area filled and then outlined, `outlineWidth` wide (0: not outlined), in
  // the scene's order. Every border is drawn whole by the later of its two areas, so shared
  // borders are as wide as the outer ones and no seam between fills shows through.
  virtual void BeginMap(const MapFrame& frame, COLORREF outline, double outlineWidth) = 0;
  virtual void Area(const SceneArea& area) = 0;
  // Boundaries over the areas, inside the map: each outline stroked `width` wide, not filled.
  virtual void Borders(const std::vector<std::shared_ptr<const Outline>>& outlines,
                       COLORREF color, double width) = 0;
  // Open lines over the areas, inside the map: each stroked `width` wide.
  virtual void Lines(const std::vector<Polyline>& lines, COLORREF color, double width) = 0;
  virtual void EndMap() = 0;
};

void DrawPage(const Scene& scene, const PageLayout& layout, Canvas& canvas);

}  // namespace vuma::render::internal
