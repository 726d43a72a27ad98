// Picture formats by file name, and the back end of each.
#include "vumamap/render/picture.h"

#include <cctype>

#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/svg_writer.h"

namespace vuma::render {

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
  const auto dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "svg") return PictureFormat::kSvg;
  if (ext == "png") return PictureFormat::kPng;
  if (ext == "pdf") return PictureFormat::kPdf;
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
