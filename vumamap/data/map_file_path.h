// Where the map named by a map data file's MapFile line lies, and whether it may be opened:
// the rule by which the data reader finds the map and by which a host knows which files a
// data file reads, and the folder a host may confine those maps to.
#pragma once

#include "vumamap/util/vuma_string.h"

namespace vuma {

// The path of the map named `mapFile`, without its ".map" or ".mpc" extension, for a map data
// file in the folder `dataDir` (with its trailing separator, as CVUMAData::GetDataDir gives
// it). On this system a value is absolute only when it starts with '/'; any other lies in
// dataDir, a ':' in it included. A value that holds '\' and no '/' was written where '\'
// separates folders, and its '\' separate folders here too ("..\maps\usa" is
// "../maps/usa"); in a value that holds a '/', a '\' is a character of a name.
VUMAMAP_API CVUMAString MapFileBase(const CVUMAString& dataDir, const CVUMAString& mapFile);

// The folder outside which no map that a map data file names is opened; empty (the default)
// confines nothing, so that a desktop user may keep maps in a folder of their own. A host
// that serves files to others sets it to the folder it serves. Links and ".." are followed
// before the test, so that neither leads out. Process-wide; may be set at any time from any
// thread (a load in progress then sees the old folder or the new one).
VUMAMAP_API void SetMapFolder(const CVUMAString& folder);
VUMAMAP_API CVUMAString GetMapFolder();

// Whether the existing map file at `path` may be opened: always without a map folder; with
// one, when the file's real path lies in the folder's real path.
VUMAMAP_API bool MayOpenMapFile(const CVUMAString& path);

}  // namespace vuma
