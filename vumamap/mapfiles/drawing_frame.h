// The drawing frame: the transform by which normalization turns map coordinates into integer
// drawing coordinates (for a longitude-and-latitude map the conic projection, then the origin
// and scale of the frame of 32000 units), held as a value. A host uses it to forward-project a
// point exactly as the normalization did, and to normalize a tree again in a frame of its own
// choosing: fitted to a zoomed area, projected around the area's own middle, or with the
// longitudes of an area across the 180th meridian unwrapped. Calls the map model.
#pragma once

#include <limits>
#include <optional>

#include "vumamap/map/map_ob.h"
#include "vumamap/mapfiles/meridian_cut.h"

namespace vuma {

struct VUMAMAP_API DrawingFrame {
  // A map point, projected first when bProjected, goes to ((x - x0) * scale, (y - y0) * scale),
  // truncated toward zero.
  float scale = 1.0f;
  float x0 = 0.0f;
  float y0 = 0.0f;
  int bProjected = 0;
  // The conic projection: standard parallel and central meridian in radians, k = cot(phi0).
  float phi0 = 0.0f;
  float lambda0 = 0.0f;
  float k = 0.0f;
  // Longitudes below wrapBelow are taken 360 degrees further east, those above wrapAbove 360
  // degrees further west, before anything else; the defaults unwrap nothing.
  float wrapBelow = -std::numeric_limits<float>::infinity();
  float wrapAbove = std::numeric_limits<float>::infinity();
};

// The frame that CVUMAMap::NormalizeCoords takes from its draw root's map rectangle `mapRect`
// (top the greatest y), projected when bLongLat: the same scale, origin and projection, bit
// for bit, also for the degenerate rectangles it keeps defined.
VUMAMAP_API DrawingFrame FrameOfRect(const CRectF& mapRect, int bLongLat);

// The frame the draw root `root` would give if its map rectangle were the extent of the map
// points of its subtree, with longitudes below wrapBelow unwrapped first: the frame of an area
// projected around its own middle. A subtree without points gives the frame of an empty
// rectangle. Linear in the points.
VUMAMAP_API DrawingFrame FrameAround(const CMapOb& root, int bLongLat, float wrapBelow);

// `frame`'s projection and unwrap, with the origin and scale that fit the projected map points
// of root's subtree into the frame: their extent spans 32000 units on its longer side and
// starts at drawing (0, 0). `frame` itself when the subtree has no point. Linear in the points.
VUMAMAP_API DrawingFrame FitFrame(const DrawingFrame& frame, const CMapOb& root);

// A map point after the unwrap and, for a projected frame, the projection: in units of the
// sphere's radius, before the origin and scale.
VUMAMAP_API tagVUMAPOINTF ProjectPoint(const DrawingFrame& frame, float x, float y);

// The drawing point that normalization in `frame` gives the map point (x, y).
VUMAMAP_API CPoint ToDrawing(const DrawingFrame& frame, float x, float y);

// The map point that normalization in `frame` places at the drawing point (x, y), in double
// precision and before the truncation to whole units: the inverse of ToDrawing, with the
// conic undone for a projected frame (a longitude may lie beyond 180 degrees where the frame
// unwraps). Nothing where the frame has no inverse (a conic around the equator, whose points
// are not finite, or a point beyond the conic's reach).
VUMAMAP_API std::optional<LonLat> FromDrawing(const DrawingFrame& frame, double x, double y);

// The longitude below which the map points of root's subtree are best unwrapped: when the
// longitudes the subtree covers leave a gap of at least 180 degrees away from the 180th
// meridian, its pieces lie closer together across that meridian (Fiji, Russia, the Pacific),
// and the middle of that gap is returned. Minus infinity when there is no such gap. A ring
// whose consecutive points jump by more than 180 degrees is taken to cross the meridian
// itself. Costs one pass over the points and a sort of the rings' longitude spans.
VUMAMAP_API float AntimeridianCut(const CMapOb& root);

// `frame` with root's subtree unwrapped at `cut` (as AntimeridianCut gives it), the part with
// fewer points moved: those below the cut 360 degrees east, or those above it 360 degrees
// west, so that the larger part stays where the frame draws it (Russia's tip beyond the east
// edge of a world map, Alaska's islands beyond the west edge). `frame` itself for a cut of
// minus infinity. Linear in the points.
VUMAMAP_API DrawingFrame UnwrapSmallerPart(const DrawingFrame& frame, const CMapOb& root,
                                           float cut);

// Normalizes root's subtree again in `frame`: every polygon's drawing points are replaced by
// those of its map points; a node with polygons gets the extent of its drawing points as its
// drawing bound and, in a projected frame, the angle of its top edge as the load's
// normalization gives it (0 in a plain frame); a node without polygons gets the extent of the
// drawing points below it. Needs the map points (CVUMAMap::HasFloatCoords). Linear in the
// points, with one projection each.
VUMAMAP_API void Renormalize(CMapOb& root, const DrawingFrame& frame);

}  // namespace vuma
