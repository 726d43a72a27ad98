// Where the map named by a map data file's MapFile line lies: the rule by which the data
// reader finds the map and by which a host knows which files a data file reads.
#pragma once

#include "vumamap/util/vuma_string.h"

namespace vuma {

// The path of the map named `mapFile`, without its ".map" or ".mpc" extension, for a map data
// file in the folder `dataDir` (with its trailing separator, as CVUMAData::GetDataDir gives
// it). A '\' in the value separates folders as '/' does; a value that starts at the root or
// names a drive or device (holds a ':') is taken as it stands, any other lies in dataDir.
VUMAMAP_API CVUMAString MapFileBase(const CVUMAString& dataDir, const CVUMAString& mapFile);

}  // namespace vuma
