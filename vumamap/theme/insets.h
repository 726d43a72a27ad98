// Insets: areas of a whole map moved into boxes of their own on the map's frame, each drawn
// in its own projection around its middle (Alaska, Hawaii and Puerto Rico below the lower 48
// states), and the frames that fit the rest of the map and each inset into its box. Calls the
// library's drawing frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// The areas named (by identifier, codes or name, as FindArea takes them) moved into a box
// whose top left corner lies at (x, y) and whose width is `width`, as fractions of the width
// (x, width) and height (y) of the frame of the rest of the map.
struct Inset {
  std::vector<std::string> areas;
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  bool optional = false;  // passed over when no area has the names (a layout's own insets)
};

// An inset as the user writes it, "CODES@X,Y,W", several areas joined by '+' ("02@0,0.7,0.3",
// "15+72@0.3,0.8,0.2"). Raises SettingError saying what is wrong: no '@', not three numbers,
// a box that does not start within the frame, a width not above 0 or above 1.
VUMAMAP_API Inset ParseInset(const std::string& text);

// A layout of insets by name: "us", the usual composite of the United States by the FIPS
// codes of their states: Alaska (02) at 0, 0.76, width 0.22; Hawaii (15) at 0.22, 0.88,
// width 0.12; and those present of Puerto Rico with the Virgin Islands (72, 78) at 0.86, 0.88,
// width 0.10, Guam with the Northern Marianas (66, 69) at 0.955, 0.55, width 0.04, American
// Samoa (60) at 0.86, 0.78, width 0.05, so that the lower 48 states fill the frame. Raises
// SettingError for another name.
VUMAMAP_API std::vector<Inset> InsetLayout(const std::string& name);

namespace internal {

// The frame that fits the points of root's subtree, those under `moved` aside, into the
// frame (as FitFrame): in `whole`'s projection, or for a projected frame (of longitudes and
// latitudes) in the conic around the middle of those points, unwrapped as `whole` is.
// `width` and `height` get the drawing size of those points.
DrawingFrame FitOutside(const DrawingFrame& whole, const CMapOb& root,
                        const std::set<const CMapOb*>& moved, double& width, double& height);

// The frame that draws the areas, in their own projection around their middle (unwrapped
// across the 180th meridian when they lie closer together there), inside the box of drawing
// coordinates (top the greatest y) as wide as the box, from its top left corner; the box's
// bottom becomes that of the areas drawn so.
DrawingFrame FrameIntoBox(const std::vector<CMapOb*>& areas, int bLongLat, CRect& box);

}  // namespace internal

}  // namespace vuma::theme
