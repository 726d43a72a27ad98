// Drawing a scene at a tolerance.
#include "vumamap/render/scene_detail.h"

#include "vumamap/theme/number_text.h"

namespace vuma::render {

namespace {

// A count with a comma between groups of three digits.
std::string GroupedText(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return (n < 0 ? "-" : "") + digits;
}

}  // namespace

double DefaultDetail(PictureFormat format, double dpi) {
  if (format == PictureFormat::kPng) return kRasterDetail * 96.0 / (dpi > 0 ? dpi : 96.0);
  return kVectorDetail;
}

double DetailPixels(const theme::Page& page, PictureFormat format) {
  return page.detail < 0 ? DefaultDetail(format, page.dpi) : page.detail;
}

DetailFacts ApplyDetail(theme::ThematicMap& map, Scene& scene, const PageLayout& layout, double pixels) {
  if (!(pixels > 0) || !layout.hasMap || !(layout.map.scale > 0)) return DetailFacts{};
  return ApplyTolerance(map, scene, pixels / layout.map.scale);
}

DetailFacts ApplyTolerance(theme::ThematicMap& map, Scene& scene, double tolerance) {
  DetailFacts facts;
  if (!(tolerance > 0)) return facts;
  const std::shared_ptr<const SimplifiedRings> detail = map.Detail().At(map.Map(), tolerance);
  // A scene built at this detail has its outlines already.
  const bool built = scene.detail == detail;
  scene.detail = detail;
  facts.tolerance = detail->Tolerance();
  facts.refinedArcs = detail->RefinedArcs();
  OutlineCache outlines(detail.get());
  for (SceneArea& area : scene.areas) {
    area.detail = detail.get();
    if (area.outline && !built) area.outline = outlines.Of(*area.area);
    for (const CPolygon* ring : area.rings) {
      const std::vector<CPoint>* simplified = detail->Find(ring);
      facts.pointsGiven += ring->GetSize();
      facts.pointsKept += simplified ? static_cast<long long>(simplified->size()) : ring->GetSize();
      facts.droppedRings += simplified && simplified->empty() ? 1 : 0;
    }
  }
  for (std::size_t i = 0; !built && i < scene.borderAreas.size() && i < scene.borders.size(); ++i)
    scene.borders[i] = outlines.Of(*scene.borderAreas[i]);
  return facts;
}

std::string DetailText(const DetailFacts& facts, double pixels) {
  if (facts.tolerance <= 0) return "drawn with every point";
  std::string text = "drawn at " + theme::ShortestText(pixels) + " px: " +
                     GroupedText(facts.pointsKept) + " of " + GroupedText(facts.pointsGiven) +
                     " points";
  if (facts.droppedRings > 0)
    text += ", " + GroupedText(facts.droppedRings) +
            (facts.droppedRings == 1 ? " island or hole" : " islands and holes") +
            " under it left out";
  return text;
}

}  // namespace vuma::render
