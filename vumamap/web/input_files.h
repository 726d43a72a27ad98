// The files a viewer may read: the file named to it, and for a map data file only the map
// that the file's MapFile lines name inside the data file's own folder. A server reads what
// its command line names and no more, whatever a data file it was handed says. The one place
// that decides it, so that it can follow a confinement setting of the library.
#pragma once

#include <string>

#include "vumamap/platform/api.h"

namespace vuma::web {

// Raises theme::LoadError with a one-line reason when the map data file at `path` names a
// map outside its folder: a path from the root, one that climbs out with
// "..", or a map file that is a link to a file elsewhere. Anything else, also a map file
// that is not there, is left to the load to report. Linear in the file's lines.
VUMAMAP_API void RequireConfinedInputs(const std::string& path);

}  // namespace vuma::web
