// The picture formats a host writes, chosen by the file name: SVG, PNG or PDF, all drawn
// from the same page layout. Calls the back ends.
#pragma once

#include <optional>
#include <string>

#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"

namespace vuma::render {

enum class PictureFormat { kSvg, kPng, kPdf };

// The format a file name asks for by its extension, ".svg", ".png" or ".pdf" in any case;
// none for another.
VUMAMAP_API std::optional<PictureFormat> PictureFormatOf(const std::string& path);

// Writes the scene, placed by the layout, in that format; `dpi` is the PNG's resolution.
// Errors as RenderSvg, RenderPng and RenderPdf raise them.
VUMAMAP_API void RenderPicture(const Scene& scene, const PageLayout& layout, PictureFormat format,
                               double dpi, OutputSink& out);

}  // namespace vuma::render
