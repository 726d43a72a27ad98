// The host's files: an input must be a readable file, an output is written whole (to a
// temporary file renamed into place) and never over an input, and a load through the
// thematic map that Ctrl-C interrupted says so.
#pragma once

#include <string>
#include <vector>

#include "vumamap/platform/file.h"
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

// An output file written whole: it replaces the file of its name only when closed, and is
// discarded when not. What is written piece by piece (an SVG area by area) goes to the file in
// blocks. Raises Failure (kCannotWrite) with the system's reason.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  void Write(const char* data, std::size_t size);
  void Close();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  void WriteOut();
  void WriteThrough(const char* data, std::size_t size);

  std::string m_path;
  CFile m_file;
  std::string m_pending;
};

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
