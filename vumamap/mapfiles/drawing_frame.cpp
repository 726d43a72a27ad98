// The drawing frame: forward projection of a point, frames fitted to an area or projected
// around it, the unwrap across the 180th meridian, and normalization again in a frame. The
// arithmetic is normalization's own (internal/frame_math.h, CMapOb::Conic), so that a point
// comes out where the load's normalization put it.
#include "vumamap/mapfiles/drawing_frame.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "vumamap/mapfiles/internal/frame_math.h"
#include "vumamap/mapfiles/internal/normalize.h"

namespace vuma {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Every node of root's subtree, root first, by an explicit stack.
template <class Node, class Visit>
void ForEachNode(Node& root, Visit visit) {
  std::vector<Node*> pending{&root};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    visit(*node);
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (Node* child = node->GetChild(i)) pending.push_back(child);
    }
  }
}

// Every map point of root's subtree.
template <class Visit>
void ForEachMapPoint(const CMapOb& root, Visit visit) {
  ForEachNode(root, [&](const CMapOb& node) {
    for (int p = 0; p < node.GetNumPolygons(); ++p) {
      const CPolygon& poly = *node.GetPoly(p);
      for (int i = 0; i < poly.GetSizeF(); ++i) visit(poly.GetPointF(i));
    }
  });
}

float Unwrapped(float x, float wrapBelow) { return x < wrapBelow ? x + 360.0f : x; }

float Unwrapped(float x, const DrawingFrame& frame) {
  if (x < frame.wrapBelow) return x + 360.0f;
  if (x > frame.wrapAbove) return x - 360.0f;
  return x;
}

// The extent of points, of map coordinates (float) or drawing coordinates (LONG).
template <class T>
struct Extent {
  T minX = std::numeric_limits<T>::max();
  T maxX = std::numeric_limits<T>::lowest();
  T minY = std::numeric_limits<T>::max();
  T maxY = std::numeric_limits<T>::lowest();
  bool Empty() const { return minX > maxX; }
  void Add(T x, T y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  void Add(const Extent& other) {
    if (other.Empty()) return;
    Add(other.minX, other.minY);
    Add(other.maxX, other.maxY);
  }
  // As a drawing bound: top the greatest y.
  CRect Rect() const { return CRect(minX, maxY, maxX, minY); }
};

// A span of longitudes [from, to] on the circle, with from <= to.
struct Span {
  float from;
  float to;
};

// The longitudes a ring covers, as one span, or two when its points jump across the 180th
// meridian (taken there in the other direction, east of 180 and from -180 on). Points whose
// longitude is not finite are passed over.
void AddRingSpans(const CPolygon& ring, std::vector<Span>& spans) {
  bool crosses = false;
  bool any = false;
  float first = 0.0f;
  float last = 0.0f;
  float minX = kInf;
  float maxX = -kInf;
  float eastFrom = kInf;  // the span with the points west of 0 taken 360 degrees on
  float eastTo = -kInf;
  for (int i = 0; i < ring.GetSizeF(); ++i) {
    const float x = ring.GetPointF(i).x;
    if (!std::isfinite(x)) continue;
    if (!any) first = x;
    if (any && std::fabs(x - last) > 180.0f) crosses = true;
    any = true;
    last = x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    const float east = Unwrapped(x, 0.0f);
    eastFrom = std::min(eastFrom, east);
    eastTo = std::max(eastTo, east);
  }
  if (!any) return;
  if (std::fabs(first - last) > 180.0f) crosses = true;
  if (!crosses) {
    spans.push_back({minX, maxX});
    return;
  }
  spans.push_back({eastFrom, std::min(eastTo, 180.0f)});
  if (eastTo > 180.0f) spans.push_back({-180.0f, eastTo - 360.0f});
}

}  // namespace

DrawingFrame FrameOfRect(const CRectF& mapRect, int bLongLat) {
  return mapfiles::FrameOfMapRect(mapRect, bLongLat, nullptr);
}

tagVUMAPOINTF ProjectPoint(const DrawingFrame& frame, float x, float y) {
  float px = Unwrapped(x, frame);
  float py = y;
  if (frame.bProjected) CMapOb::Conic(&px, &py, frame.phi0, frame.lambda0, frame.k);
  return {px, py};
}

CPoint ToDrawing(const DrawingFrame& frame, float x, float y) {
  const tagVUMAPOINTF p = ProjectPoint(frame, x, y);
  return CPoint(mapfiles::ToDrawing(p.x, frame.x0, frame.scale),
                mapfiles::ToDrawing(p.y, frame.y0, frame.scale));
}

std::optional<LonLat> FromDrawing(const DrawingFrame& frame, double x, double y) {
  const double px = x / frame.scale + frame.x0;
  const double py = y / frame.scale + frame.y0;
  if (!frame.bProjected) return LonLat{px, py};
  // Conic: x = sin(theta) rho, -y = cos(theta) rho, theta = n (lambda - lambda0),
  // rho = k - sin(phi - phi0), n = sin(phi0); rho has the sign of k.
  const double k = frame.k;
  const double n = std::sin(static_cast<double>(frame.phi0));
  if (!std::isfinite(k) || n == 0.0) return std::nullopt;
  const double sign = k < 0 ? -1.0 : 1.0;
  const double rho = sign * std::hypot(px, py);
  const double theta = std::atan2(sign * px, -sign * py);
  const double s = k - rho;
  if (!(std::fabs(s) <= 1.0)) return std::nullopt;
  const double toDegrees = 180.0 / 3.14159265358979323846;
  return LonLat{(frame.lambda0 + theta / n) * toDegrees, (frame.phi0 + std::asin(s)) * toDegrees};
}

DrawingFrame FrameAround(const CMapOb& root, int bLongLat, float wrapBelow) {
  Extent<float> e;
  ForEachMapPoint(root, [&](tagVUMAPOINTF pt) { e.Add(Unwrapped(pt.x, wrapBelow), pt.y); });
  const CRectF rect = e.Empty() ? CRectF() : CRectF(e.minX, e.maxY, e.maxX, e.minY);
  DrawingFrame frame = FrameOfRect(rect, bLongLat);
  frame.wrapBelow = wrapBelow;
  return frame;
}

DrawingFrame FitFrame(const DrawingFrame& frame, const CMapOb& root) {
  Extent<float> e;
  ForEachMapPoint(root, [&](tagVUMAPOINTF pt) {
    const tagVUMAPOINTF q = ProjectPoint(frame, pt.x, pt.y);
    e.Add(q.x, q.y);
  });
  if (e.Empty()) return frame;
  DrawingFrame fitted = frame;
  const float width = e.maxX - e.minX;
  const float dy = e.minY - e.maxY;
  const float height = -dy;
  fitted.scale = mapfiles::FrameScale(width, height);
  fitted.x0 = e.minX;
  fitted.y0 = e.maxY;
  return fitted;
}

float AntimeridianCut(const CMapOb& root) {
  std::vector<Span> spans;
  ForEachNode(root, [&](const CMapOb& node) {
    for (int p = 0; p < node.GetNumPolygons(); ++p) AddRingSpans(*node.GetPoly(p), spans);
  });
  if (spans.empty()) return -kInf;
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.from < b.from; });
  // The widest gap between the covered longitudes, the one across the meridian aside.
  float reach = spans.front().to;
  float widest = 0.0f;
  float cut = -kInf;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const float gap = spans[i].from - reach;
    if (gap > widest) {
      widest = gap;
      cut = reach + gap * 0.5f;
    }
    reach = std::max(reach, spans[i].to);
  }
  return widest >= 180.0f ? cut : -kInf;
}

DrawingFrame UnwrapSmallerPart(const DrawingFrame& frame, const CMapOb& root, float cut) {
  if (!std::isfinite(cut)) return frame;
  long long below = 0;
  long long above = 0;
  ForEachMapPoint(root, [&](tagVUMAPOINTF pt) { (pt.x < cut ? below : above) += 1; });
  DrawingFrame unwrapped = frame;
  if (below <= above)
    unwrapped.wrapBelow = cut;
  else
    unwrapped.wrapAbove = cut;
  return unwrapped;
}

void Renormalize(CMapOb& root, const DrawingFrame& frame) {
  // Pre-order with each node's parent, so that walking it backwards merges every node's
  // extent into its parent once the node itself is complete.
  struct Entry {
    CMapOb* node;
    std::size_t parent;
  };
  std::vector<Entry> order;
  std::vector<Entry> pending{{&root, 0}};
  while (!pending.empty()) {
    const Entry e = pending.back();
    pending.pop_back();
    const std::size_t at = order.size();
    order.push_back(e);
    for (int c = e.node->GetNumChildren(); c-- > 0;) {
      if (CMapOb* child = e.node->GetChild(c)) pending.push_back({child, at});
    }
  }
  std::vector<Extent<LONG>> extents(order.size());
  for (std::size_t i = order.size(); i-- > 0;) {
    CMapOb& node = *order[i].node;
    Extent<LONG>& own = extents[i];
    Extent<LONG> drawn;
    for (int p = 0; p < node.GetNumPolygons(); ++p) {
      CPolygon& poly = *node.GetPoly(p);
      poly.RemoveAllPoints();
      for (int j = 0; j < poly.GetSizeF(); ++j) {
        const tagVUMAPOINTF pt = poly.GetPointF(j);
        const CPoint d = ToDrawing(frame, pt.x, pt.y);
        drawn.Add(d.x, d.y);
        poly.AddPoint(d);
      }
    }
    if (node.GetNumPolygons() > 0) {
      own = drawn;
      float angle = 0.0f;
      if (frame.bProjected) {
        const CRectF& r = node.GetBoundRectF();
        const tagVUMAPOINTF a = ProjectPoint(frame, r.left, r.top);
        const tagVUMAPOINTF b = ProjectPoint(frame, r.right, r.top);
        angle = mapfiles::EdgeAngle(b.y - a.y, b.x - a.x);
      }
      node.SetAngle(angle);
    }
    if (!own.Empty()) node.SetBoundRect(own.Rect());
    if (i > 0) extents[order[i].parent].Add(own);
  }
}

}  // namespace vuma
