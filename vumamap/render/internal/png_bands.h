// The PNG drawn in horizontal bands on the library's worker team: each band is an image
// surface over its own rows of the one pixel buffer, and draws the whole page in the one
// drawing order, skipping only the areas and boundaries that cannot reach its rows, so that
// the pixels are those of the picture drawn whole. RenderPng chooses the number of bands;
// the tests choose their own here. Calls Cairo and the worker team.
#pragma once

#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"

namespace vuma::render::internal {

// The bands for a picture `height` pixels high drawn on `threads` threads: 1 for one thread,
// else a few per thread, none under kMinBandRows rows.
constexpr int kMinBandRows = 32;
VUMAMAP_API int PngBandCount(int height, int threads);

// RenderPng in `bands` bands (at least 1, at most one a row), on up to ThreadCount() threads.
VUMAMAP_API void RenderPngInBands(const Scene& scene, const PageLayout& layout, double dpi,
                                  int bands, OutputSink& out);

}  // namespace vuma::render::internal
