// The coordinate system of a projected map, kept beside its map file as NAME.prj: the system's
// definition as WKT text (any form PROJ takes), so that a host can place longitudes and
// latitudes on the map. A map of longitudes and latitudes, or of an unknown system, has none.
// Calls the platform's files.
#pragma once

#include <string>

#include "vumamap/platform/api.h"

namespace vuma {

// The file's path beside a map file or compiled map file: ".prj" in place of the extension.
VUMAMAP_API std::string CrsFilePath(const std::string& mapPath);

// The definition in the file, without blanks around it; empty when there is no file.
VUMAMAP_API std::string ReadCrsFile(const std::string& path);

// Writes the definition whole; false, with the reason in `error`, when it cannot.
VUMAMAP_API bool WriteCrsFile(const std::string& path, const std::string& definition,
                              std::string& error);

}  // namespace vuma
