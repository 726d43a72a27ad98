// The width of the areas' outlines when the host leaves it to the picture: the default width
// for areas of a good size on the page, thinner for small ones, none where the typical area
// is only a few pixels across, so that the outlines of many small areas do not cover their
// fills. Calls the library only.
#pragma once

#include "vumamap/render/scene.h"

namespace vuma::render {

// Areas this many page pixels across, or more, get the full default width.
constexpr double kFullOutlineSize = 24;
// Areas this many pixels across, or fewer, get no outline.
constexpr double kNoOutlineSize = 3;

// The width for areas whose typical size is `typicalPx` page pixels across:
// kDefaultOutlineWidth from kFullOutlineSize on, none up to kNoOutlineSize, in proportion
// between.
VUMAMAP_API double OutlineWidthFor(double typicalPx);

// The typical size of the scene's areas on the page, at `scale` page pixels per drawing
// unit: the median of the square roots of their extents' areas; 0 without areas.
VUMAMAP_API double TypicalAreaSize(const Scene& scene, double scale);

// The scene's outline width on a page of that scale: its own, or with kAutoOutlineWidth the
// width for its typical area.
VUMAMAP_API double OutlineWidthOnPage(const Scene& scene, double scale);

}  // namespace vuma::render
