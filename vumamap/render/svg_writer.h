// The SVG back end: a scene as one SVG picture, placed as its page layout says: the title
// lines, every area as one path (its rings, holes cut out by the even-odd rule) with its hover
// text as the path's title, the legend and the source note. The paths keep the drawing
// coordinates themselves, so the picture is exact at any zoom; the bytes depend on nothing
// but the scene and the layout. Standard library only.
#pragma once

#include <string>

#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"

namespace vuma::render {

// Writes the picture to the sink as it goes, an area at a time.
VUMAMAP_API void RenderSvg(const Scene& scene, const PageLayout& layout, OutputSink& out);

// Text made safe for XML character data and attribute values: markup characters escaped,
// control characters dropped, and what is not UTF-8 replaced by U+FFFD.
VUMAMAP_API std::string XmlEscape(const std::string& text);

}  // namespace vuma::render
