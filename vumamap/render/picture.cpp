// Picture formats by file name, and the back end of each.
#include "vumamap/render/picture.h"

#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/svg_writer.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::render {

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
  if (HasExtension(path, ".svg")) return PictureFormat::kSvg;
  if (HasExtension(path, ".png")) return PictureFormat::kPng;
  if (HasExtension(path, ".pdf")) return PictureFormat::kPdf;
  return std::nullopt;
}

void RenderPicture(const Scene& scene, const PageLayout& layout, PictureFormat format, double dpi,
                   OutputSink& out) {
  switch (format) {
    case PictureFormat::kPng:
      RenderPng(scene, layout, dpi, out);
      return;
    case PictureFormat::kPdf:
      RenderPdf(scene, layout, out);
      return;
    case PictureFormat::kSvg:
      break;
  }
  RenderSvg(scene, layout, out);
}

}  // namespace vuma::render
