// Writing an import's or a join's files all or nothing: each to a scratch folder beside its
// target through the library's writer, then put in its target's place as the library's own
// files are (a target the user may not write refused before anything is written, its
// permissions kept); when one cannot be put in place, those already moved get their old
// files back. A scratch folder left by a process that ended before it could remove
// it is removed by the next write beside it.
#include "vumamap/import/import_outputs.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "vumamap/import/internal/code_table.h"
#include "vumamap/import/internal/paths.h"

namespace vuma::import {

namespace fs = std::filesystem;

namespace {

// The compiled map file that SaveMdf writes beside a data file: the map's file name in the
// data file's folder.
std::string DataCompiledPath(const std::string& dataPath, const std::string& mapFile) {
  return (fs::path(dataPath).parent_path() / fs::path(mapFile).filename()).string() + ".mpc";
}

// The map file the data file names: the map file written, else the data object's, else (as
// SaveMdf does) the data file's own name.
std::string MapFileOf(const CVUMAData* data, const Outputs& outputs) {
  if (!outputs.map.empty()) return vuma::WithoutExtension(outputs.map);
  const std::string own = data != nullptr ? data->GetMapFile().ToUtf8() : std::string();
  return own.empty() ? vuma::WithoutExtension(outputs.data) : own;
}

bool SamePath(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

// While it lives, the library's message boxes are not shown: a save's failure comes back as
// an ImportError with the reason the library recorded.
class SaveMessages {
 public:
  SaveMessages() : m_previous(AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; })) {}
  ~SaveMessages() { AfxSetMessageBoxHandler(m_previous); }
  SaveMessages(const SaveMessages&) = delete;
  SaveMessages& operator=(const SaveMessages&) = delete;

  // Raises ImportError when the save just made recorded a failure.
  void Check(const std::string& path) const {
    const MessageRecord& failure = LastFailure();
    if (!failure) return;
    std::string reason = failure.text;
    for (char& c : reason) {
      if (c == '\n') c = ' ';
    }
    throw ImportError("cannot write " + path + ": " + reason, ErrorKind::kCannotWrite);
  }

 private:
  AfxMessageBoxHandler m_previous;
};

constexpr char kScratchPrefix[] = ".vumamap-";

// The file a new file for `target` replaces: a link's stays and the file it leads to is
// replaced, as ReplaceFile does.
fs::path ReplacedFile(const std::string& target) {
  std::error_code error;
  fs::path file = target;
  if (fs::is_symlink(file, error)) {
    const fs::path real = fs::canonical(file, error);
    if (!error) file = real;
  }
  return file;
}

fs::path ReplacedFolder(const std::string& target) {
  const fs::path folder = ReplacedFile(target).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Removes the scratch folders in `folder` whose process no longer runs: ".vumamap-PID-N".
void RemoveAbandonedScratch(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    char* rest = nullptr;
    const long pid = std::strtol(name.c_str() + sizeof kScratchPrefix - 1, &rest, 10);
    if (pid <= 0 || rest == nullptr || *rest != '-') continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (it->is_directory(ignored)) fs::remove_all(it->path(), ignored);
  }
}

// Raises ImportError with the reason a file of the library gives.
[[noreturn]] void CannotWrite(const std::string& path, const CFileException& e) {
  throw ImportError("cannot write " + path + ": " + e.Reason(), ErrorKind::kCannotWrite);
}

// The scratch folders beside the targets, removed with what they still hold when it ends.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    for (const auto& [folder, scratch] : m_folders) {
      std::error_code error;
      fs::remove_all(scratch, error);
    }
    for (int entry : m_entries) DropPendingTemporaryPath(entry);
  }

  // Where a target is written first: its name in the scratch folder beside the file it
  // replaces (where a link leads), so that putting it in place is a rename on one file system.
  std::string PathFor(const std::string& target) {
    fs::path folder = ReplacedFolder(target);
    auto found = m_folders.find(folder.string());
    if (found == m_folders.end()) {
      RemoveAbandonedScratch(folder);
      fs::path scratch;
      std::error_code error;
      for (int attempt = 0;; ++attempt) {
        scratch = folder / (kScratchPrefix + std::to_string(::getpid()) + "-" +
                            std::to_string(attempt));
        const int entry = AddPendingTemporaryPath(scratch.string());
        if (fs::create_directory(scratch, error)) {
          m_entries.push_back(entry);
          break;
        }
        DropPendingTemporaryPath(entry);
        if (error || attempt == 100)
          throw ImportError("cannot write in the folder " + folder.string() +
                            (error ? ": " + error.message() : std::string()),
                            ErrorKind::kCannotWrite);
      }
      found = m_folders.emplace(folder.string(), scratch.string()).first;
    }
    return Track((fs::path(found->second) / fs::path(target).filename()).string());
  }

  // Has a signal that ends the process remove the scratch file as well; returns its path.
  std::string Track(const std::string& path) {
    m_entries.push_back(AddPendingTemporaryPath(path));
    return path;
  }

 private:
  std::map<std::string, std::string> m_folders;
  std::vector<int> m_entries;  // for RemovePendingTemporaryFiles, -1 where the table was full
};

// The scratch path of the compiled map that SaveMdf wrote beside the data file's scratch
// `dataScratch`: moved to the scratch folder beside its own target when the data file's
// link leads to another folder.
std::string CompiledBesideData(Scratch& scratch, const std::string& dataScratch,
                               const std::string& target) {
  const std::string written = scratch.Track(
      (fs::path(dataScratch).parent_path() / fs::path(target).filename()).string());
  const std::string wanted = scratch.PathFor(target);
  if (wanted == written) return written;
  std::error_code error;
  fs::copy_file(written, wanted, fs::copy_options::overwrite_existing, error);
  if (!error) fs::remove(written, error);
  if (error)
    throw ImportError("cannot write " + target + ": " + error.message(), ErrorKind::kCannotWrite);
  return wanted;
}

// Moves each scratch file to its target. The file a target held is kept (a hard link in the
// scratch folder beside it) until every move is done; when one fails, the targets already
// replaced get their old files back, or are removed where there were none.
void PutInPlace(Scratch& scratch, const std::vector<std::pair<std::string, std::string>>& moves) {
  struct Undo {
    fs::path replaced;
    bool existed;
    std::string kept;  // empty when the old file could not be kept
  };
  std::vector<Undo> undo;
  for (const auto& [from, to] : moves) {
    const fs::path replaced = ReplacedFile(to);
    std::string kept;
    std::error_code error;
    const bool existed = fs::exists(replaced, error);
    if (existed) {
      kept = scratch.Track(from + ".old");
      fs::create_hard_link(replaced, kept, error);
      if (error) fs::copy_file(replaced, kept, fs::copy_options::overwrite_existing, error);
      if (error) kept.clear();
    }
    try {
      ReplaceFile(from, to);
    } catch (const CFileException& e) {
      for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        std::error_code ignored;
        if (!it->existed)
          fs::remove(it->replaced, ignored);
        else if (!it->kept.empty())
          fs::rename(it->kept, it->replaced, ignored);
      }
      CannotWrite(to, e);
    }
    undo.push_back({replaced, existed, kept});
  }
}

}  // namespace

std::string CodeTablePath(const std::string& mapPath) {
  return IdentifierTable::PathBeside(mapPath);
}

std::vector<std::string> OutputFiles(const CVUMAMap& map, const CVUMAData* data,
                                     const Outputs& outputs) {
  std::vector<std::string> files;
  for (const std::string* path :
       {&outputs.map, &outputs.compiled, &outputs.codes, &outputs.crs, &outputs.categories}) {
    if (!path->empty()) files.push_back(*path);
  }
  if (!outputs.data.empty()) {
    if (map.HasFloatCoords()) {
      const std::string compiled = DataCompiledPath(outputs.data, MapFileOf(data, outputs));
      if (outputs.compiled.empty() || !SamePath(outputs.compiled, compiled))
        files.push_back(compiled);
    }
    files.push_back(outputs.data);
  }
  return files;
}

void WriteOutputs(CVUMAMap& map, CVUMAData* data, const std::vector<NumberedValue>& numbered,
                  const Outputs& outputs, const Progress& progress) {
  if (!outputs.data.empty() && data == nullptr)
    throw ImportError("a map data file needs the data to write");
  const std::vector<std::string> files = OutputFiles(map, data, outputs);
  for (const std::string& file : files) {
    try {
      CheckReplaceable(file);
    } catch (const CFileException& e) {
      CannotWrite(file, e);
    }
  }
  const auto total = static_cast<long long>(files.size());
  long long done = 0;
  const auto ask = [&] {
    if (progress && !progress(done, total)) throw Cancelled();
  };

  if (data != nullptr) map.m_pMapData = data;
  SaveMessages messages;
  Scratch scratch;
  std::vector<std::pair<std::string, std::string>> moves;  // scratch path, target
  const bool dataInPlace = !outputs.data.empty() && !map.HasFloatCoords();
  std::string dataCompiled;
  if (!outputs.data.empty() && map.HasFloatCoords())
    dataCompiled = DataCompiledPath(outputs.data, MapFileOf(data, outputs));

  if (!outputs.map.empty()) {
    ask();
    if (data != nullptr) data->SetMapFile(CVUMAString(CString(MapFileOf(data, outputs))));
    const std::string path = scratch.PathFor(outputs.map);
    map.SaveMap(CVUMAString(CString(path)), nullptr);
    messages.Check(outputs.map);
    moves.emplace_back(path, outputs.map);
    ++done;
  }
  if (!outputs.compiled.empty() &&
      (dataCompiled.empty() || !SamePath(outputs.compiled, dataCompiled))) {
    ask();
    const std::string path = scratch.PathFor(outputs.compiled);
    if (!map.SaveMpc(CVUMAString(CString(path)))) {
      messages.Check(outputs.compiled);
      throw ImportError("cannot write " + outputs.compiled, ErrorKind::kCannotWrite);
    }
    moves.emplace_back(path, outputs.compiled);
    ++done;
  }
  if (!outputs.codes.empty()) {
    ask();
    const std::string path = scratch.PathFor(outputs.codes);
    internal::WriteCodeTable(path, numbered);
    moves.emplace_back(path, outputs.codes);
    ++done;
  }
  if (!outputs.crs.empty()) {
    ask();
    const std::string path = scratch.PathFor(outputs.crs);
    std::string error;
    if (!WriteCrsFile(path, outputs.crsWkt, error)) throw ImportError(error, ErrorKind::kCannotWrite);
    moves.emplace_back(path, outputs.crs);
    ++done;
  }
  if (!outputs.categories.empty()) {
    ask();
    const std::string path = scratch.PathFor(outputs.categories);
    std::string error;
    if (!outputs.categoryLabels.Write(path, error))
      throw ImportError(error, ErrorKind::kCannotWrite);
    moves.emplace_back(path, outputs.categories);
    ++done;
  }
  if (!outputs.data.empty() && !dataInPlace) {
    ask();
    const std::string path = scratch.PathFor(outputs.data);
    map.SaveMdf(CVUMAString(CString(path)));
    messages.Check(outputs.data);
    moves.emplace_back(CompiledBesideData(scratch, path, dataCompiled), dataCompiled);
    moves.emplace_back(path, outputs.data);
    done += 2;
  }
  ask();

  PutInPlace(scratch, moves);
  if (dataInPlace) {
    map.SaveMdf(CVUMAString(CString(outputs.data)));
    messages.Check(outputs.data);
  }
}

}  // namespace vuma::import
