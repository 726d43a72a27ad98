// Insets: parsing, the US layout and the frames of the map around them and of each inset.
#include "vumamap/theme/insets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

namespace {

// The extent of projected points.
struct Extent {
  float minX = std::numeric_limits<float>::infinity();
  float maxX = -std::numeric_limits<float>::infinity();
  float minY = std::numeric_limits<float>::infinity();
  float maxY = -std::numeric_limits<float>::infinity();
  bool Empty() const { return minX > maxX; }
  void Add(tagVUMAPOINTF p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

// Every map point of root's subtree, but for the subtrees under `skip`, in `frame`.
void AddPoints(const CMapOb& root, const DrawingFrame& frame,
               const std::set<const CMapOb*>& skip, Extent& e) {
  std::vector<const CMapOb*> pending{&root};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    if (skip.count(node)) continue;
    for (int p = 0; p < node->GetNumPolygons(); ++p) {
      const CPolygon& ring = *node->GetPoly(p);
      for (int i = 0; i < ring.GetSizeF(); ++i) {
        const tagVUMAPOINTF q = ring.GetPointF(i);
        e.Add(ProjectPoint(frame, q.x, q.y));
      }
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
}

double Fraction(const std::string& text, const std::string& whole) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
    throw SettingError("--inset '" + whole + "': '" + text + "' is not a number");
  return v;
}

}  // namespace

Inset ParseInset(const std::string& text) {
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0)
    throw SettingError("--inset is written CODES@X,Y,W (e.g. \"02@0,0.7,0.3\"), not '" + text +
                       "'");
  Inset inset;
  const std::string codes = text.substr(0, at);
  for (std::size_t from = 0; from <= codes.size();) {
    const auto plus = std::min(codes.find('+', from), codes.size());
    const std::string one = codes.substr(from, plus - from);
    if (one.empty()) throw SettingError("--inset '" + text + "' names an empty area");
    inset.areas.push_back(one);
    from = plus + 1;
  }
  std::vector<std::string> parts;
  const std::string box = text.substr(at + 1);
  for (std::size_t from = 0; from <= box.size();) {
    const auto comma = std::min(box.find(',', from), box.size());
    parts.push_back(box.substr(from, comma - from));
    from = comma + 1;
  }
  if (parts.size() != 3)
    throw SettingError("--inset '" + text + "': the box is X,Y,W, three fractions of the map");
  inset.x = Fraction(parts[0], text);
  inset.y = Fraction(parts[1], text);
  inset.width = Fraction(parts[2], text);
  if (inset.x < 0 || inset.x >= 1 || inset.y < 0 || inset.y >= 1)
    throw SettingError("--inset '" + text + "': the box's corner X,Y lies within the map, "
                       "from 0 to below 1");
  if (!(inset.width > 0) || inset.width > 1)
    throw SettingError("--inset '" + text + "': the width W is above 0 and at most 1");
  return inset;
}

std::vector<Inset> InsetLayout(const std::string& name) {
  if (name != "us") throw SettingError("no layout '" + name + "' (there is: us)");
  return {Inset{{"02"}, 0.0, 0.76, 0.22, false}, Inset{{"15"}, 0.22, 0.88, 0.12, false},
          Inset{{"72", "78"}, 0.86, 0.88, 0.10, true}, Inset{{"66", "69"}, 0.955, 0.55, 0.04, true},
          Inset{{"60"}, 0.86, 0.78, 0.05, true}};
}

namespace internal {

DrawingFrame FitOutside(const DrawingFrame& whole, const CMapOb& root,
                        const std::set<const CMapOb*>& moved, double& width, double& height) {
  DrawingFrame frame = whole;
  if (whole.bProjected) {
    // Around the middle of what stays, unwrapped as the whole map is.
    DrawingFrame unwrap;
    unwrap.wrapBelow = whole.wrapBelow;
    unwrap.wrapAbove = whole.wrapAbove;
    Extent around;
    AddPoints(root, unwrap, moved, around);
    if (!around.Empty()) {
      frame = FrameOfRect(CRectF(around.minX, around.maxY, around.maxX, around.minY), 1);
      frame.wrapBelow = whole.wrapBelow;
      frame.wrapAbove = whole.wrapAbove;
    }
  }
  Extent e;
  AddPoints(root, frame, moved, e);
  width = height = 0;
  if (e.Empty()) return frame;
  DrawingFrame fitted = frame;
  const float spanX = e.maxX - e.minX;
  const float spanY = e.maxY - e.minY;
  fitted.scale = 32000.0f / std::max({spanX, spanY, 1e-30f});
  fitted.x0 = e.minX;
  fitted.y0 = e.maxY;
  width = double(spanX) * fitted.scale;
  height = double(spanY) * fitted.scale;
  return fitted;
}

DrawingFrame FrameIntoBox(const std::vector<CMapOb*>& areas, int bLongLat, CRect& box) {
  float cut = -std::numeric_limits<float>::infinity();
  Extent around;  // of the map points, unwrapped at the first area's cut
  for (const CMapOb* area : areas) {
    if (bLongLat && !std::isfinite(cut)) cut = AntimeridianCut(*area);
    DrawingFrame unwrap;
    unwrap.wrapBelow = cut;
    AddPoints(*area, unwrap, {}, around);
  }
  const CRectF rect = around.Empty() ? CRectF()
                                     : CRectF(around.minX, around.maxY, around.maxX, around.minY);
  DrawingFrame frame = FrameOfRect(rect, bLongLat);
  frame.wrapBelow = cut;
  Extent e;
  for (const CMapOb* area : areas) AddPoints(*area, frame, {}, e);
  if (e.Empty()) return frame;
  frame.scale = static_cast<float>(box.right - box.left) / std::max(e.maxX - e.minX, 1e-30f);
  frame.x0 = e.minX - static_cast<float>(box.left) / frame.scale;
  frame.y0 = e.maxY - static_cast<float>(box.top) / frame.scale;
  box.bottom = box.top - static_cast<LONG>(std::lround(double(e.maxY - e.minY) * frame.scale));
  return frame;
}

}  // namespace internal

}  // namespace vuma::theme
