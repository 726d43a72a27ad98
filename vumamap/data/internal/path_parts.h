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

// A path that does not lie in the folder it is read from: on this system, one that starts
// with '/' (a ':' means nothing).
bool IsAbsolutePath(const CVUMAString& path);

}  // namespace vuma::data
