// The SVG back end: a scene as one SVG picture: the title, every area as one path (its rings,
// holes cut out by the even-odd rule) with its hover text as the path's title, and a legend
// box beside the map.
#pragma once

#include <string>

#include "vumamap/render/scene.h"

namespace vuma::render {

// The picture of the scene, the map `mapWidth` pixels wide (a tall map at most twice as tall).
VUMAMAP_API std::string RenderSvg(const Scene& scene, int mapWidth);

// Text made safe for XML character data and attribute values.
VUMAMAP_API std::string XmlEscape(const std::string& text);

}  // namespace vuma::render
