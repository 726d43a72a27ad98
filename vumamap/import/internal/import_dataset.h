// The import of a dataset already open, whatever opened it: a source's file, or the features
// a host holds in memory. Calls GDAL and the import's internals.
#pragma once

#include <chrono>
#include <string>

#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/source_import.h"

class GDALDataset;

namespace vuma::import::internal {

// Import's work on the open dataset, `source` naming it in the report and the reasons, with
// GDAL's messages in `gdal` and the time counted from `start`.
ImportResult ImportDataset(GDALDataset& dataset, const std::string& source,
                           const ImportOptions& options, GdalScope& gdal,
                           std::chrono::steady_clock::time_point start);

}  // namespace vuma::import::internal
