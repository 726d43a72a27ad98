// Writing what an import or a join built, all or nothing: the map file, the compiled map file,
// the map data file (with the compiled map file beside it that its reader loads) and the
// table of identifiers, each through the library's own writer.
#pragma once

#include <string>
#include <vector>

#include "vumamap/import/import_errors.h"
#include "vumamap/import/source_import.h"
#include "vumamap/vumamap.h"

namespace vuma::import {

// The files to write; an empty path writes none.
struct Outputs {
  std::string map;       // the map file (SaveMap)
  std::string compiled;  // the compiled map file (SaveMpc)
  std::string data;      // the map data file (SaveMdf, which writes its compiled map file too)
  std::string codes;     // the table of identifiers (CodeTablePath of the map file)
  std::string crs;       // the map's coordinate system (CrsFilePath of the map file),
  std::string crsWkt;    // written with this definition
  // The table of the categories' labels (CategoryTable::PathBeside of the data file), and what
  // it holds.
  std::string categories;
  CategoryTable categoryLabels;
};

// Where an import writes the table of identifiers beside a map file (IdentifierTable): its
// path with the extension ".codes.tsv" instead of ".map", where a join and the hosts look.
VUMAMAP_API std::string CodeTablePath(const std::string& mapPath);

// Every file that WriteOutputs writes for `outputs`, the data file's compiled map file
// included, so that a host can refuse to write over its inputs.
VUMAMAP_API std::vector<std::string> OutputFiles(const CVUMAMap& map, const CVUMAData* data,
                                                 const Outputs& outputs);

// Writes the outputs: each file to a scratch folder beside its target, then, once all are
// complete, moved into place, in the order map, compiled map, table, the data file's compiled
// map and the data file (so that the data file's reader finds the compiled map at least as
// new as the map file). With a map file to write, the data object is pointed at its name.
// The callback is asked before each file (done: files written); a cancel, or a writer's
// failure, leaves every target as it was and no scratch file behind, and raises Cancelled or
// ImportError with the writer's message. A map without map coordinates (a compiled map loaded
// without them) writes no compiled map beside its data file, which then refers to the map
// where it was found: the data file is written last, in place, as the library's writer
// resolves that reference from the file's own folder.
VUMAMAP_API void WriteOutputs(CVUMAMap& map, CVUMAData* data,
                              const std::vector<NumberedValue>& numbered, const Outputs& outputs,
                              const Progress& progress);

}  // namespace vuma::import
