// Where a map data file's map lies.
#include "vumamap/data/map_file_path.h"

#include "vumamap/data/internal/path_parts.h"

namespace vuma {

CVUMAString MapFileBase(const CVUMAString& dataDir, const CVUMAString& mapFile) {
  const CVUMAString value = data::ToSlashes(mapFile);
  return data::IsAbsoluteMapFile(value) ? value : dataDir + value;
}

}  // namespace vuma
