// A picture as the host writes it: its format by the output's name, written whole through
// the render component's back ends.
#pragma once

#include <string>

#include "vumamap/render/picture.h"

namespace vuma::cli {

// The picture format the output's name asks for; UsageError for another extension.
render::PictureFormat OutputFormat(const std::string& path);

// Writes the picture as the back end makes it, replacing the file only once it is complete.
void WritePicture(const std::string& path, render::PictureFormat format,
                  const render::Scene& scene, const render::PageLayout& layout, double dpi);

}  // namespace vuma::cli
