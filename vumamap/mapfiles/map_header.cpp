// The level name table of a map file's header.
#include "vumamap/mapfiles/internal/map_header.h"

namespace vuma::mapfiles {

BOOL MapHeader::AddLevelName(const CVUMAString& csName) {
  if (iNumLevels < 0 || iNumLevels >= kMaxLevelNames) return FALSE;
  aLevelNames[iNumLevels++] = csName;
  return TRUE;
}

}  // namespace vuma::mapfiles
