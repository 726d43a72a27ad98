// Normalization, with CMapOb's part of it (the rest of the class is in map/map_ob.cpp): turns
// the map coordinates of every polygon into integer drawing coordinates in a frame of 32000
// units on its longer side, projecting longitude-and-latitude maps with a simple conic
// projection first. Every step runs in 32-bit floats, each intermediate kept in a float, with
// sine, cosine and arc tangent taken in double and rounded back, so that the drawing
// coordinates come out the same on every machine.
//
// Degenerate input stays defined: a frame without extent (zero width and height, or
// extents that are not finite) gets a scale of 1, a map whose middle latitude has no cone
// (latitude 0: infinite cotangent) is normalized as a plain map of its degrees, an edge
// without direction gives angle 0, and every float goes to an integer through the
// saturating truncation.
#include <cstddef>
#include <vector>

#include "vumamap/map/internal/polygon_access.h"
#include "vumamap/mapfiles/internal/frame_math.h"
#include "vumamap/mapfiles/internal/normalize.h"
#include "vumamap/platform/worker_team.h"

using vuma::mapfiles::CosF;
using vuma::mapfiles::EdgeAngle;
using vuma::mapfiles::kDegToRad;
using vuma::mapfiles::SinF;
using vuma::mapfiles::ToDrawing;

namespace {

// Room for the drawing points of every map point of `poly`, after those it holds: one
// allocation instead of one growth step after another.
CPoint* NewDrawingPoints(CPolygon& poly) {
  CArray<CPoint>& points = vuma::map::PolygonAccess::Points(poly);
  const int first = points.GetSize();
  const int n = poly.GetSizeF();
  if (n == 0) return nullptr;
  points.SetSize(first + n);
  return points.GetData() + first;
}

// Appends the plain drawing points of one polygon.
void NormalizePolygon(CPolygon& poly, float scale, float x0, float y0) {
  CPoint* out = NewDrawingPoints(poly);
  const tagVUMAPOINTF* in = vuma::map::PolygonAccess::PointsF(poly).GetData();
  for (int i = 0, n = poly.GetSizeF(); i < n; ++i)
    out[i] = CPoint(ToDrawing(in[i].x, x0, scale), ToDrawing(in[i].y, y0, scale));
}

// The projection's drawing bound starts at small fixed values, not at the integer limits.
const CRect kProjectedStart(99999, -99999, -99999, 99999);

// Widens a projected drawing bound (top the greatest y) by a point or by another such bound:
// the smallest and greatest values win, so that a bound gathered polygon by polygon is the
// one gathered point by point.
void Widen(CRect& bound, const CRect& by) {
  if (by.left < bound.left) bound.left = by.left;
  if (by.top > bound.top) bound.top = by.top;
  if (by.right > bound.right) bound.right = by.right;
  if (by.bottom < bound.bottom) bound.bottom = by.bottom;
}

struct Projection {
  float scale, x0, y0, phi0, lambda0, k;
};

// Appends the projected drawing points of one polygon and returns their bound, widened from
// the starting one.
CRect ProjectPolygon(CPolygon& poly, const Projection& p) {
  CRect bound = kProjectedStart;
  CPoint* out = NewDrawingPoints(poly);
  const tagVUMAPOINTF* in = vuma::map::PolygonAccess::PointsF(poly).GetData();
  for (int i = 0, n = poly.GetSizeF(); i < n; ++i) {
    float x = in[i].x;
    float y = in[i].y;
    CMapOb::Conic(&x, &y, p.phi0, p.lambda0, p.k);
    const LONG ix = ToDrawing(x, p.x0, p.scale);
    const LONG iy = ToDrawing(y, p.y0, p.scale);
    Widen(bound, CRect(ix, iy, ix, iy));
    out[i] = CPoint(ix, iy);
  }
  return bound;
}

}  // namespace

void CMapOb::Conic(float* px, float* py, float phi0, float lambda0, float k) {
  if (!px || !py) return;
  *px = *px * kDegToRad;
  *py = *py * kDegToRad;
  const float lambda = *px;
  const float phi = *py;
  const float dphi = phi - phi0;
  const float s = SinF(dphi);
  const float n = SinF(phi0);
  const float dlambda = lambda - lambda0;
  const float theta = n * dlambda;
  const float rho = k - s;
  const float sinTheta = SinF(theta);
  const float cosTheta = CosF(theta);
  *px = sinTheta * rho;
  const float y = cosTheta * rho;
  *py = -y;
}

namespace vuma::mapfiles {

// The normalization of a subtree: the nodes' bounds and angles on the caller's thread, the
// polygons' points spread over the worker threads when there are many. Each polygon's points
// depend on that polygon alone, and a node's projected bound gathered polygon by polygon is
// the one gathered point by point, so the results are those of one thread.
class Normalization {
 public:
  static void Plain(CMapOb& root, float scale, float x0, float y0) {
    const Tree tree = Gather(root);
    for (CMapOb* node : tree.nodes) {
      node->m_rectBound.left = ToDrawing(node->m_rectBoundF.left, x0, scale);
      node->m_rectBound.top = ToDrawing(node->m_rectBoundF.top, y0, scale);
      node->m_rectBound.right = ToDrawing(node->m_rectBoundF.right, x0, scale);
      node->m_rectBound.bottom = ToDrawing(node->m_rectBoundF.bottom, y0, scale);
    }
    ForEachPolygon(tree, [&](std::size_t i) { NormalizePolygon(*tree.polygons[i], scale, x0, y0); });
  }

  static void Projected(CMapOb& root, const Projection& p) {
    const Tree tree = Gather(root);
    std::vector<CRect> bounds(tree.polygons.size());
    ForEachPolygon(tree, [&](std::size_t i) { bounds[i] = ProjectPolygon(*tree.polygons[i], p); });
    const CRect* next = bounds.data();
    for (CMapOb* node : tree.nodes) {
      const int n = node->GetNumPolygons();
      if (n > 0) {
        // The bound from the polygons', and the angle of the top edge.
        CRect bound = kProjectedStart;
        for (int i = 0; i < n; ++i) Widen(bound, next[i]);
        node->m_rectBound = bound;
        float ax = node->m_rectBoundF.left;
        float ay = node->m_rectBoundF.top;
        float bx = node->m_rectBoundF.right;
        float by = node->m_rectBoundF.top;
        CMapOb::Conic(&ax, &ay, p.phi0, p.lambda0, p.k);
        CMapOb::Conic(&bx, &by, p.phi0, p.lambda0, p.k);
        const float dy = by - ay;
        const float dx = bx - ax;
        node->m_fAngle = EdgeAngle(dy, dx);
      }
      next += n;
    }
  }

 private:
  // The nodes of a subtree in pre-order, and their polygons node by node.
  struct Tree {
    std::vector<CMapOb*> nodes;
    std::vector<CPolygon*> polygons;
    std::size_t points = 0;
  };

  static Tree Gather(CMapOb& root) {
    Tree tree;
    // An explicit stack, so that a tree built deep by a host cannot exhaust the call stack.
    for (std::vector<CMapOb*> pending{&root}; !pending.empty();) {
      CMapOb* node = pending.back();
      pending.pop_back();
      tree.nodes.push_back(node);
      for (CPolygon* poly : node->m_aPolygons) {
        tree.polygons.push_back(poly);
        tree.points += static_cast<std::size_t>(poly->GetSizeF());
      }
      for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->m_aChildren[i]);
    }
    return tree;
  }

  // work(i) for every polygon i: on the worker threads, in runs of polygons of about equal
  // point counts, when the subtree has enough points to share.
  template <class Work>
  static void ForEachPolygon(const Tree& tree, Work work) {
    constexpr std::size_t kParallelPoints = 200000;
    const int nThreads = tree.points < kParallelPoints ? 1 : ThreadCount();
    if (nThreads == 1) {
      for (std::size_t i = 0; i < tree.polygons.size(); ++i) work(i);
      return;
    }
    // Four runs a thread, so that an uneven run does not hold up the others for long.
    const std::size_t perRun = tree.points / (4 * static_cast<std::size_t>(nThreads)) + 1;
    std::vector<std::size_t> starts{0};
    std::size_t inRun = 0;
    for (std::size_t i = 0; i < tree.polygons.size(); ++i) {
      inRun += static_cast<std::size_t>(tree.polygons[i]->GetSizeF());
      if (inRun >= perRun) {
        starts.push_back(i + 1);
        inRun = 0;
      }
    }
    if (starts.back() != tree.polygons.size()) starts.push_back(tree.polygons.size());
    WorkerTeam team(nThreads);
    team.Run(starts.size() - 1, [&](std::size_t run) {
      for (std::size_t i = starts[run]; i < starts[run + 1]; ++i) work(i);
    });
  }
};

}  // namespace vuma::mapfiles

void CMapOb::NormalizeCoords(float scale, float x0, float y0) {
  vuma::mapfiles::Normalization::Plain(*this, scale, x0, y0);
}

void CMapOb::NormalizeCoords(float scale, float x0, float y0, float phi0, float lambda0,
                             float k) {
  vuma::mapfiles::Normalization::Projected(*this, Projection{scale, x0, y0, phi0, lambda0, k});
}

namespace vuma::mapfiles {

DrawingFrame FrameOfMapRect(const CRectF& frame, int bLongLat, CRect* pOutline) {
  const float left = frame.left;
  const float top = frame.top;
  const float right = frame.right;
  const float bottom = frame.bottom;
  DrawingFrame f;

  if (bLongLat) {
    const float sumX = left + right;
    const float mx = sumX * 0.5f;
    const float sumY = top + bottom;
    const float my = sumY * 0.5f;
    const float lambda0 = mx * kDegToRad;
    const float phi0 = my * kDegToRad;
    const float cosPhi0 = CosF(phi0);
    const float sinPhi0 = SinF(phi0);
    const float k = sinPhi0 == 0.0f ? std::numeric_limits<float>::infinity() : cosPhi0 / sinPhi0;
    // At the equator the cone becomes a cylinder: without a finite cotangent every point
    // would project to not-a-number, so such a map is drawn from its degrees as they are.
    if (std::isfinite(k)) {
      float p1x = left, p1y = top;
      float p2x = mx, p2y = top;
      float p3x = right, p3y = top;
      float p4x = right, p4y = bottom;
      float p5x = mx, p5y = bottom;
      float p6x = left, p6y = bottom;
      CMapOb::Conic(&p1x, &p1y, phi0, lambda0, k);
      CMapOb::Conic(&p2x, &p2y, phi0, lambda0, k);
      CMapOb::Conic(&p3x, &p3y, phi0, lambda0, k);
      CMapOb::Conic(&p4x, &p4y, phi0, lambda0, k);
      CMapOb::Conic(&p5x, &p5y, phi0, lambda0, k);
      CMapOb::Conic(&p6x, &p6y, phi0, lambda0, k);

      // Along the top edge the highest point is at a corner, along the bottom edge the
      // lowest is in the middle; the x extremes are at the corners.
      float maxY = p1y;
      if (p2y > maxY) maxY = p2y;
      if (p3y > maxY) maxY = p3y;
      float maxX = p3x;
      if (p4x > maxX) maxX = p4x;
      float minY = p4y;
      if (p5y < minY) minY = p5y;
      if (p6y < minY) minY = p6y;
      float minX = p1x;
      if (p6x < minX) minX = p6x;

      const float width = maxX - minX;
      const float dy = minY - maxY;
      const float height = -dy;
      f.scale = FrameScale(width, height);
      f.x0 = minX;
      f.y0 = maxY;
      f.bProjected = 1;
      f.phi0 = phi0;
      f.lambda0 = lambda0;
      f.k = k;
      if (pOutline) {
        const float scaledWidth = width * f.scale;
        const float scaledHeight = dy * f.scale;
        *pOutline = CRect(0, 0, TruncToInt32(scaledWidth), TruncToInt32(scaledHeight));
      }
      return f;
    }
  }

  const float width = right - left;
  const float dy = bottom - top;
  const float height = -dy;
  f.scale = FrameScale(width, height);
  f.x0 = left;
  f.y0 = top;
  return f;
}

void NormalizeMap(CMapOb& root, const CRectF& frame, int bLongLat) {
  CRect outline;
  const DrawingFrame f = FrameOfMapRect(frame, bLongLat, &outline);
  if (f.bProjected) {
    root.SetBoundRect(outline);
    root.NormalizeCoords(f.scale, f.x0, f.y0, f.phi0, f.lambda0, f.k);
  } else {
    root.NormalizeCoords(f.scale, f.x0, f.y0);
  }
}

}  // namespace vuma::mapfiles
