// A Cairo image surface written as a PNG through libpng. Cairo's own writer tries every row
// filter at zlib's default level, which costs more than drawing a map; a flat-coloured map
// compresses about as small without filters at a low level, several times faster.
#pragma once

#include <cairo.h>

#include "vumamap/render/output_sink.h"

namespace vuma::render::internal {

// Writes the pixels of an RGB24 image surface (flushed) to the sink as an 8-bit RGB PNG
// with a white background colour, the pixels and chunks Cairo's writer gives. A sink that
// raises leaves by its exception after no further write; libpng's failure raises
// RenderError with its reason. Linear in the pixels; one row of memory beside the surface.
VUMAMAP_API void WritePng(cairo_surface_t* surface, OutputSink& out);

}  // namespace vuma::render::internal
