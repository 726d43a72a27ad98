// The render component's use of GEOS (its C API, the stable one): a context whose failures
// become exceptions, owned geometries, areas of drawing-coordinate rings turned into valid
// polygons, and polygons turned back into rings. Internal to the component; calls GEOS and the
// core library's geometry types.
#pragma once

#include <geos_c.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vumamap/render/dissolve.h"

namespace vuma::render::geos {

// A failure of the geometry library; what() is its message.
struct GeometryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One ring of drawing points, not copied: the points of a CPolygon or of a Ring.
struct RingView {
  const CPoint* points = nullptr;
  int size = 0;
  bool hole = false;
};

struct GeometryDeleter {
  GEOSContextHandle_t handle = nullptr;
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// A GEOS context for one thread. Every call that fails raises GeometryError with the
// library's message.
class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  GEOSContextHandle_t Handle() const { return m_handle; }

  // Takes ownership of a result of the library; null (its failure) raises GeometryError.
  Geometry Own(GEOSGeometry* g) const;
  // Raises GeometryError with the library's last message.
  [[noreturn]] void Fail() const;

  // The area the rings draw: the union of its outer rings less the union of its holes, each
  // ring first made valid (a ring that crosses itself keeps every part it encloses). Rings of
  // fewer than three distinct points are left out. An empty polygon when nothing is left.
  // O(n log n) in the points.
  Geometry AreaOf(const std::vector<RingView>& rings) const;

  // The polygon of a shell and holes that lie inside it, first simplified to `tolerance` (0:
  // not), then made valid when it is not; null when the shell has fewer than three distinct
  // points. O(n log n) in the points.
  Geometry PolygonOf(const RingView& shell, const std::vector<RingView>& holes,
                     double tolerance = 0) const;

  // The union of polygonal geometries, consumed. Linear for parts that meet edge to edge
  // without overlapping (a coverage), O(n log n) in the points otherwise.
  Geometry UnionOf(std::vector<Geometry> parts) const;

  // The rings of a polygonal geometry, rounded to whole drawing units: each polygon's shell,
  // then its holes.
  Outline OutlineOf(const GEOSGeometry* g) const;

  // The last message the library gave.
  const std::string& LastError() const { return m_error; }

 private:
  static void OnError(const char* message, void* self);
  // The polygons of a geometry, without the lines and points beside them.
  Geometry PolygonalPart(Geometry g) const;
  // The ring as a closed GEOS ring; null for fewer than three distinct points.
  Geometry LinearRing(const RingView& ring) const;
  void AddRings(const GEOSGeometry* polygon, Outline& out) const;
  double AreaOfGeometry(const GEOSGeometry* g) const;

  GEOSContextHandle_t m_handle;
  mutable std::string m_error;  // set by the library through OnError
};

}  // namespace vuma::render::geos
