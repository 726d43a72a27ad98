// GEOS's verdict on the validity of features' geometries, the most costly step of reading a
// layer: found a batch at a time on the library's worker threads, each with a GEOS context of
// its own, and tallied in the features' order, so that the report is the one a check of each
// feature in turn gives. Calls GDAL's OGR geometries, GEOS and the core's worker team.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vumamap/import/import_errors.h"
#include "vumamap/platform/worker_team.h"

class OGRGeometry;

namespace vuma::import::internal {

// Why GEOS finds the geometry invalid ("Ring Self-intersection[-80.1 25.3]", ...), or empty
// when it is valid, through the GEOS context given. O(n log n) in the geometry's points.
std::string GeometryProblem(void* geosContext, const OGRGeometry& geometry);

class ValidityCheck {
 public:
  // The invalid geometries go to `invalid` as "<feature>: <GEOS's reason>".
  explicit ValidityCheck(Tally& invalid);
  ~ValidityCheck();
  ValidityCheck(const ValidityCheck&) = delete;
  ValidityCheck& operator=(const ValidityCheck&) = delete;

  // Keeps the geometry of the feature named `feature`, of about `points` points, to be
  // checked; checks the kept ones once they hold enough points or geometries.
  void Add(std::string feature, std::unique_ptr<OGRGeometry> geometry, long long points);
  // Checks the geometries still kept. The tally is whole after this.
  void Finish();

 private:
  struct Kept {
    std::string feature;
    std::unique_ptr<OGRGeometry> geometry;
    std::string problem;
  };

  Tally& m_invalid;
  WorkerTeam m_team;
  std::vector<void*> m_contexts;  // one GEOS context per task of a batch
  std::vector<Kept> m_kept;
  long long m_keptPoints = 0;
};

}  // namespace vuma::import::internal
