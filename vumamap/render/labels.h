// Labels of areas: a text (an area's name or value) at a point well inside its area, the pole
// of inaccessibility (the centre of the largest circle the area holds), kept only where its
// box fits inside the area and overlaps no label kept before it. Placed in drawing
// coordinates, for a page scale and a way of measuring text, so that back ends draw the boxes
// that were tested. Computed with GEOS.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vumamap/render/dissolve.h"

namespace vuma::render {

// An area, by its outline or else its rings, in drawing coordinates, and its text.
struct LabelRequest {
  const Outline* outline = nullptr;
  std::vector<const CPolygon*> rings;
  std::string text;
};

struct Label {
  std::size_t request = 0;  // index into the requests
  std::string text;
  // The centre of the box, and its size, in drawing units (y growing upward, as drawing
  // coordinates do).
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct TextSize {
  double width = 0;
  double height = 0;
};

// The size in page pixels of a text in the labels' font.
using TextMeasure = std::function<TextSize(const std::string& text)>;

// Pixels kept free around a label's text, inside its area and between labels.
constexpr double kLabelPadding = 2;

// Places the labels of the requests on a page where one pixel is `unitsPerPixel` drawing
// units. The areas with the most room are served first; a label whose padded box does not fit
// inside its area, or would overlap one already placed, is left out; empty texts and areas
// without rings get none. Returns the labels kept, in the order of their requests. Costs the
// inscribed circle of each area (O(n log n) in its points) and, for the boxes, a containment
// test each and a grid lookup for the overlaps. Raises std::runtime_error when the geometry
// library fails.
VUMAMAP_API std::vector<Label> PlaceLabels(const std::vector<LabelRequest>& requests,
                                           double unitsPerPixel, const TextMeasure& measure);

}  // namespace vuma::render
