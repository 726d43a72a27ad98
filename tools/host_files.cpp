// The host's files.
#include "tools/host_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/host_ui.h"
#include "tools/options.h"
#ifdef VUMAMAP_HAVE_IMPORT
#include "vumamap/import/import.h"
#endif

namespace vuma::cli {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

#ifdef VUMAMAP_HAVE_IMPORT
// A file of another format that GDAL opens says how to make one of ours of it. The check is
// the host's: the thematic map loads only the library's own files and knows nothing of
// GDAL, and the command to run is this host's.
void RefuseForeignFormat(const std::string& path) {
  if (IsOwnFile(path)) return;
  const std::optional<import::SourceKind> kind = import::ProbeSource(path);
  if (!kind) return;
  const std::string stem = WithoutExtension(path);
  if (kind->hasGeometry)
    throw Failure(path + " is a " + kind->driver + " source, not a map: import it first, e.g. " +
                  "vumamap import " + path + " -o " + stem + ".map");
  throw Failure(path + " is a table (" + kind->driver + "), not a map data file: join it to a " +
                "map first, e.g. vumamap join MAP.map " + path + " -o " + stem +
                ".mdf --key COLUMN");
}
#endif

}  // namespace

bool IsOwnFile(const std::string& path) {
  return HasExtension(path, ".map") || HasExtension(path, ".mpc") ||
         theme::ThematicMap::IsDataFile(path);
}

void RequireReadable(const std::string& path) {
  CFile file;
  CFileException error;
  if (file.Open(CString(path), CFile::modeRead, &error)) return;
  if (error.m_cause == CFileException::notRegularFile) throw Failure(error.what());
  throw Failure("cannot open " + path + ": " +
                (error.m_lOsError == EISDIR ? std::string("it is a folder") : error.Reason()));
}

void RefuseToOverwrite(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (!input.empty() && SameFile(output, input))
      throw Failure("refusing to write " + output + " over the input file " + input,
                    ErrorKind::kCannotWrite);
  }
}

OutputFile::OutputFile(const std::string& path) : m_path(path) {
  CFileException error;
  if (!m_file.Open(CString(path), CFile::modeCreate | CFile::modeWrite, &error))
    throw Failure(error.m_cause == CFileException::notRegularFile
                      ? std::string(error.what())
                      : "cannot create " + path + ": " + error.Reason(),
                  ErrorKind::kCannotWrite);
}

void OutputFile::Write(const char* data, std::size_t size) {
  if (size < kBlock) {
    m_pending.append(data, size);
    if (m_pending.size() >= kBlock) WriteOut();
    return;
  }
  WriteOut();
  WriteThrough(data, size);
}

void OutputFile::Close() {
  WriteOut();
  try {
    m_file.Close();
  } catch (const CFileException& e) {
    throw Failure("cannot write " + m_path + ": " + e.Reason(), ErrorKind::kCannotWrite);
  }
}

void OutputFile::WriteOut() {
  WriteThrough(m_pending.data(), m_pending.size());
  m_pending.clear();
}

void OutputFile::WriteThrough(const char* data, std::size_t size) {
  try {
    while (size > 0) {
      const auto chunk = static_cast<UINT>(std::min<std::size_t>(size, 1u << 30));
      m_file.Write(data, chunk);
      data += chunk;
      size -= chunk;
    }
  } catch (const CFileException& e) {
    throw Failure("cannot write " + m_path + ": " + e.Reason(), ErrorKind::kCannotWrite);
  }
}

void WriteText(const std::string& path, const std::string& text) {
  OutputFile file(path);
  file.Write(text.data(), text.size());
  file.Close();
}

void Load(theme::ThematicMap& map, const std::string& path, bool quiet, int bLoadFloat) {
  RequireReadable(path);
#ifdef VUMAMAP_HAVE_IMPORT
  RefuseForeignFormat(path);
#endif
  try {
    map.Load(path, quiet, bLoadFloat);
  } catch (const theme::LoadError&) {
    HostUi::CountHeldBack();
    if (HostUi::Interrupted()) throw Failure(path + ": loading interrupted");
    throw;
  }
  HostUi::CountHeldBack();
  if (HostUi::Interrupted()) throw Failure(path + ": loading interrupted");
}

void CopySideFiles(const std::string& fromMap, const std::string& toMap) {
  const std::pair<std::string, std::string> files[] = {
      {IdentifierTable::PathBeside(fromMap), IdentifierTable::PathBeside(toMap)},
      {CrsFilePath(fromMap), CrsFilePath(toMap)},
  };
  for (const auto& [from, to] : files) {
    std::ifstream in(from, std::ios::binary);
    if (!in || SameFile(from, to) || from == to) continue;
    std::ostringstream text;
    text << in.rdbuf();
    WriteText(to, text.str());
  }
}

std::string SystemReason() {
  const int err = vuma::FirstFileError();
  return err ? std::string(": ") + std::strerror(err) : std::string();
}

}  // namespace vuma::cli
