// The validity check of features' geometries through GEOS, a batch at a time in parallel.
#include "vumamap/import/internal/validity_check.h"

#include <geos_c.h>
#include <ogr_geometry.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vuma::import::internal {

namespace {

// A batch is checked once it holds this many geometries or points: enough to share out, few
// enough that the geometries kept stay a small part of a large layer.
constexpr std::size_t kBatchGeometries = 4096;
constexpr long long kBatchPoints = 1 << 20;

// GEOS's reason with the coordinates of its "[x y]" in six significant digits.
std::string ShortNumbers(const std::string& reason) {
  const auto open = reason.find('[');
  const auto close = reason.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return reason;
  std::string text = reason.substr(0, open + 1);
  const char* p = reason.c_str() + open + 1;
  const char* end = reason.c_str() + close;
  while (p < end) {
    char* next = nullptr;
    const double value = std::strtod(p, &next);
    if (next == p) return reason;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.6g", text.back() == '[' ? "" : " ", value);
    text += buffer;
    p = next;
  }
  return text + reason.substr(close);
}

}  // namespace

std::string GeometryProblem(void* geosContext, const OGRGeometry& geometry) {
  const auto context = static_cast<GEOSContextHandle_t>(geosContext);
  GEOSGeometry* g = geometry.exportToGEOS(context);
  if (g == nullptr) return "GEOS cannot read it (a ring too short?)";
  char* reason = GEOSisValidReason_r(context, g);
  std::string text = reason != nullptr ? reason : "";
  GEOSFree_r(context, reason);
  GEOSGeom_destroy_r(context, g);
  return text == "Valid Geometry" ? std::string() : ShortNumbers(text);
}

ValidityCheck::ValidityCheck(Tally& invalid) : m_invalid(invalid), m_team(ThreadCount()) {
  for (int i = 0; i < m_team.Size(); ++i) m_contexts.push_back(OGRGeometry::createGEOSContext());
}

ValidityCheck::~ValidityCheck() {
  for (void* context : m_contexts)
    OGRGeometry::freeGEOSContext(static_cast<GEOSContextHandle_t>(context));
}

void ValidityCheck::Add(std::string feature, std::unique_ptr<OGRGeometry> geometry,
                        long long points) {
  m_kept.push_back({std::move(feature), std::move(geometry), std::string()});
  m_keptPoints += points;
  if (m_kept.size() >= kBatchGeometries || m_keptPoints >= kBatchPoints) Finish();
}

void ValidityCheck::Finish() {
  const std::size_t n = m_kept.size();
  const std::size_t tasks = std::min(n, m_contexts.size());
  m_team.Run(tasks, [&](std::size_t task) {
    for (std::size_t i = n * task / tasks; i < n * (task + 1) / tasks; ++i)
      m_kept[i].problem = GeometryProblem(m_contexts[task], *m_kept[i].geometry);
  });
  for (const Kept& k : m_kept) {
    if (!k.problem.empty()) m_invalid.Add(k.feature + ": " + k.problem);
  }
  m_kept.clear();
  m_keptPoints = 0;
}

}  // namespace vuma::import::internal
