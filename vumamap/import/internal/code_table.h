// The table of the values an import numbered, written beside the map file as tab-separated
// lines (level, the parent's codes, the value, its code) so that a join can match a table's
// keys to those codes later. Calls the library's files.
#pragma once

#include <string>
#include <vector>

#include "vumamap/import/source_import.h"

namespace vuma::import::internal {

// Writes the table; raises ImportError when it cannot be written whole. A tab or line break
// in a value becomes a blank.
void WriteCodeTable(const std::string& path, const std::vector<NumberedValue>& numbered);

// Reads a table WriteCodeTable wrote; no file gives an empty list. Raises ImportError for a
// line that is not one of its lines.
std::vector<NumberedValue> ReadCodeTable(const std::string& path);

}  // namespace vuma::import::internal
