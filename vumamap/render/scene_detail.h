// How finely a picture draws its areas: the map's rings simplified to a tolerance in pixels of
// the page (through the thematic map's DetailCache), so that a picture holds no more points
// than its resolution shows. Neighbours keep one border, and the dissolved outlines and the
// borders of an upper level are made from the same simplified rings. Calls the library and
// the dissolved outlines.
#pragma once

#include <string>

#include "vumamap/render/page_layout.h"
#include "vumamap/render/picture.h"

namespace vuma::render {

// The tolerance of an SVG or a PDF, in page pixels: shown twice as large, no line lies more
// than half a screen pixel from where every point would put it (four times: one pixel).
constexpr double kVectorDetail = 0.25;

// The tolerance of a PNG, in pixels of its raster: at half a pixel, the antialiased edges of
// a map of fine coastlines change visibly in a few percent of the pixels; at a fifth, in
// well under one percent.
constexpr double kRasterDetail = 0.2;

// The tolerance a picture is drawn at unless the host chooses another, in page pixels:
// kRasterDetail of a PNG's pixel (kRasterDetail * 96 / dpi), kVectorDetail for SVG and PDF.
VUMAMAP_API double DefaultDetail(PictureFormat format, double dpi);

// The tolerance the page asks for in that format: its detail, or the format's default.
VUMAMAP_API double DetailPixels(const theme::Page& page, PictureFormat format);

// What drawing at a detail made of the areas drawn.
struct DetailFacts {
  double tolerance = 0;  // in drawing units; 0: every point drawn
  long long pointsGiven = 0;
  long long pointsKept = 0;
  int droppedRings = 0;  // islands and holes under the tolerance, left out
  int refinedArcs = 0;   // arcs of the map that kept more points to stay clear of others
};

// Draws the scene's areas at `pixels` page pixels of tolerance at the layout's scale: every
// area by the simplified rings, and the outlines of areas drawn by the areas below them and
// the borders dissolved again from those. 0 (or a layout without a map) leaves the scene as
// it is, every point drawn. The scene keeps the simplified rings; the drawing points must not
// change while it is drawn.
VUMAMAP_API DetailFacts ApplyDetail(theme::ThematicMap& map, Scene& scene, const PageLayout& layout,
                                    double pixels);

// The same for a host that knows its own scale (a viewer, at the drawing units of its
// screen's pixel): the scene drawn at `tolerance` drawing units; 0 leaves it as it is. The
// entry point of every scene that is not laid out on a page.
VUMAMAP_API DetailFacts ApplyTolerance(theme::ThematicMap& map, Scene& scene, double tolerance);

// The facts as one line for the user: "drawn at 0.2 px: 41,112 of 2,000,000 points, 3
// islands and holes under it left out".
VUMAMAP_API std::string DetailText(const DetailFacts& facts, double pixels);

}  // namespace vuma::render
