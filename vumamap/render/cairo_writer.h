// The Cairo back ends: a scene as a PNG picture or a one-page PDF document, placed as its
// page layout says, with the text drawn by Pango in the font the layout measured. Calls
// Cairo and Pango; neither shows in this header.
#pragma once

#include <stdexcept>

#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"

namespace vuma::render {

// Cairo could not make the picture (out of memory, say); what() is Cairo's reason.
struct VUMAMAP_API RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most pixels a PNG may have on a side.
constexpr int kMaxPngSide = 32767;

// The page at `dpi` pixels to the inch: width * dpi / 96 pixels across, without
// transparency. A picture larger than kMaxPngSide on a side raises SettingError; a sink that
// raises leaves by the same exception, anything else Cairo refuses raises RenderError.
//
// Cost: the whole picture in memory, 4 bytes a pixel, until it is written.
VUMAMAP_API void RenderPng(const Scene& scene, const PageLayout& layout, double dpi,
                           OutputSink& out);

// The page as one PDF page of the layout's size (72 points to 96 pixels), text as text.
// Errors as for RenderPng.
VUMAMAP_API void RenderPdf(const Scene& scene, const PageLayout& layout, OutputSink& out);

}  // namespace vuma::render
