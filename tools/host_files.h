// The host's files: an input must be a readable file, an output is written whole (to a
// temporary file renamed into place) and never over an input, a picture's format follows its
// name, and a load through the thematic map that Ctrl-C interrupted says so.
#pragma once

#include <string>
#include <vector>

#include "vumamap/render/picture.h"
#include "vumamap/theme/thematic_map.h"
#include "vumamap/util/error.h"

namespace vuma::cli {

// A file that could not be read or written; what() is the one-line reason.
struct Failure : Error {
  explicit Failure(const std::string& what, ErrorKind kind = ErrorKind::kCannotRead)
      : Error(kind, what) {}
};

// Whether the path names one of the library's own files: a map file (.map), a compiled map
// file (.mpc) or a map data file (.mdf).
bool IsOwnFile(const std::string& path);

// Raises Failure when the path cannot be opened for reading: it is missing, a folder, or no
// regular file (a pipe or a device, which would block the load or feed it without end).
void RequireReadable(const std::string& path);

// Raises Failure when the output is one of the inputs (the same file, by any path).
void RefuseToOverwrite(const std::string& output, const std::vector<std::string>& inputs);

// The picture format the output's name asks for; UsageError for another extension.
render::PictureFormat OutputFormat(const std::string& path);

// Writes the picture as the back end makes it, replacing the file only once it is complete.
void WritePicture(const std::string& path, render::PictureFormat format,
                  const render::Scene& scene, const render::PageLayout& layout, double dpi);

// Writes the text whole, replacing the file only once it is complete.
void WriteText(const std::string& path, const std::string& text);

// Loads a map data file or a map through `map`. A load that Ctrl-C cancelled raises Failure,
// and so does a file of another format that the import component opens (saying how to
// import or join it).
void Load(theme::ThematicMap& map, const std::string& path, bool quiet, int bLoadFloat);

// Copies the files that go with a map (its table of identifiers and its coordinate system)
// from beside `fromMap` to beside `toMap`, each written whole; nothing when they are the same
// place or the map has none.
void CopySideFiles(const std::string& fromMap, const std::string& toMap);

// ": " and the system's reason of the first file operation that failed since
// vuma::ClearFileError, or nothing when none did.
std::string SystemReason();

}  // namespace vuma::cli
