// A scene's JSON handed out in pieces. The rings are reduced while the document is in use
// (under the explorer's lock) into a compact copy of their points, bounded in number, and
// the text is then written from that copy a piece at a time, without the document, so that
// a large scene neither holds the lock while it crosses the network nor builds its whole
// text or a tree of JSON values in memory. Calls map_json and the ring reduction.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::web::internal {

// More points than a scene may have, after the reduction, with the count reached.
class SceneTooLarge : public std::exception {
 public:
  explicit SceneTooLarge(long long limit) : m_limit(limit) {}
  const char* what() const noexcept override { return "scene too large"; }
  long long limit() const { return m_limit; }

 private:
  long long m_limit;
};

class ScenePieces {
 public:
  // Takes what the scene shows and reduces its rings to the cell (an area drawn by the areas
  // below it by its dissolved outline), its borders too, and places its labels for
  // `unitsPerPixel` drawing units a screen pixel; raises SceneTooLarge as soon as the points
  // pass max_points. The members of `extra` (what the host adds: the legend's note, the
  // palette drawn) go into the scene's object as they are.
  ScenePieces(theme::ThematicMap& map, const render::Scene& scene,
              const std::vector<CMapOb*>& areas, double cell, double unitsPerPixel,
              const nlohmann::json& extra, long long max_points);

  // Appends the next piece of text, about `size` bytes or more; false once the text is done.
  bool Next(std::string& out, std::size_t size);
  long long points() const { return m_points; }

 private:
  struct Area {
    std::string head;               // the area's object without its rings and closing brace
    std::size_t first_ring = 0;     // its rings in m_ring_ends
    std::size_t rings = 0;
  };
  void WriteArea(const Area& area, std::string& out) const;
  void AddRing(const std::vector<CPoint>& reduced, long long max_points);

  std::string m_head;                   // the scene's object up to its areas
  std::vector<Area> m_areas;
  std::vector<std::size_t> m_ring_ends;  // where each ring's coordinates end in m_coords
  std::vector<long> m_coords;            // x0, y0, x1, y1, ... of every ring in turn
  long long m_points = 0;
  std::size_t m_next = 0;                // the next area to write
  bool m_started = false;
  bool m_done = false;
};

}  // namespace vuma::web::internal
