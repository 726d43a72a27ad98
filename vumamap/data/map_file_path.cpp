// Where a map data file's map lies, and the folder maps may be confined to.
#include "vumamap/data/map_file_path.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "vumamap/data/internal/path_parts.h"

namespace vuma {

namespace {

std::mutex g_folderMutex;
CVUMAString g_folder;

// The real path of `path` (links and ".." followed), or empty when it has none.
std::string RealPath(const std::string& path) {
  std::string real;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  return real;
}

}  // namespace

CVUMAString MapFileBase(const CVUMAString& dataDir, const CVUMAString& mapFile) {
  CVUMAString value(mapFile);
  if (value.Find(L'/') < 0) value.Replace(L'\\', L'/');
  return data::IsAbsolutePath(value) ? value : dataDir + value;
}

void SetMapFolder(const CVUMAString& folder) {
  const std::lock_guard<std::mutex> lock(g_folderMutex);
  g_folder = folder;
}

CVUMAString GetMapFolder() {
  const std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_folder;
}

bool MayOpenMapFile(const CVUMAString& path) {
  const CVUMAString folder = GetMapFolder();
  if (folder.IsEmpty()) return true;
  const std::string root = RealPath(folder.ToUtf8());
  const std::string real = RealPath(path.ToUtf8());
  // A folder that does not exist holds nothing.
  if (root.empty() || real.empty()) return false;
  return root == "/" || (real.compare(0, root.size(), root) == 0 &&
                         (real.size() == root.size() || real[root.size()] == '/'));
}

}  // namespace vuma
