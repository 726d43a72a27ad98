// Path parts of the map data files: drive, folder, file name and extension. Both '/' and
// '\' separate folders, so that a path written on another system still splits; the drive
// is the "X:" that such a path may begin with, and empty otherwise.
#pragma once

#include "vumamap/util/vuma_string.h"

namespace vuma::data {

struct PathParts {
  CVUMAString drive;  // "X:" or empty
  CVUMAString dir;    // the folders, with the trailing separator
  CVUMAString fname;  // the last component up to its last '.'
  CVUMAString ext;    // from that '.' on, or empty
};

PathParts SplitPath(const CVUMAString& path);

// The path with every '\' turned into '/'.
CVUMAString ToSlashes(const CVUMAString& path);

// A MapFile value that does not lie inside the map data file's folder: one that starts at
// the root or names a drive or device (holds a ':').
bool IsAbsoluteMapFile(const CVUMAString& value);

}  // namespace vuma::data
