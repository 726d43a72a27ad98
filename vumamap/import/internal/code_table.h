// The identifiers an import kept, written beside the map file as the library's table of
// identifiers (vumamap/mapfiles/identifier_table.h), where a join and the hosts find them.
#pragma once

#include <string>
#include <vector>

#include "vumamap/import/source_import.h"

namespace vuma::import::internal {

// Writes the table; raises ImportError when it cannot be written whole.
void WriteCodeTable(const std::string& path, const std::vector<NumberedValue>& numbered);

// Reads a table; no file gives an empty list. Raises ImportError for a line that is not one of
// its lines.
std::vector<NumberedValue> ReadCodeTable(const std::string& path);

}  // namespace vuma::import::internal
