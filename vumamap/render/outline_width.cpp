// Outline widths that follow the size of the areas on the page.
#include "vumamap/render/outline_width.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vuma::render {

double OutlineWidthFor(double typicalPx) {
  if (!(typicalPx > kNoOutlineSize)) return 0;
  if (typicalPx >= kFullOutlineSize) return kDefaultOutlineWidth;
  return kDefaultOutlineWidth * (typicalPx - kNoOutlineSize) / (kFullOutlineSize - kNoOutlineSize);
}

double TypicalAreaSize(const Scene& scene, double scale) {
  std::vector<double> sizes;
  sizes.reserve(scene.areas.size());
  for (const SceneArea& a : scene.areas) {
    if (!a.area) continue;
    const CRect& r = a.area->GetBoundRect();
    const double w = std::fabs(static_cast<double>(r.right) - r.left);
    const double h = std::fabs(static_cast<double>(r.top) - r.bottom);
    sizes.push_back(std::sqrt(w * h) * scale);
  }
  if (sizes.empty()) return 0;
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  return *middle;
}

double OutlineWidthOnPage(const Scene& scene, double scale) {
  if (scene.outlineWidth != theme::kAutoOutlineWidth) return scene.outlineWidth;
  return OutlineWidthFor(TypicalAreaSize(scene, scale));
}

}  // namespace vuma::render
