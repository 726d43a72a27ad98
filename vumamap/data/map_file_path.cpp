// Where a map data file's map lies, and the folder maps may be confined to.
#include "vumamap/data/map_file_path.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <string>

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
  // Made in one piece: a value may be as long as the file it came from.
  const bool bBackslashes = mapFile.Find(L'/') < 0;
  const bool bAbsolute =
      !mapFile.IsEmpty() && (mapFile[0] == L'/' || (bBackslashes && mapFile[0] == L'\\'));
  CVUMAString base;
  std::wstring& text = base.wstr();
  text.reserve(
      static_cast<std::size_t>((bAbsolute ? 0 : dataDir.GetLength()) + mapFile.GetLength()));
  if (!bAbsolute) text += dataDir.wstr();
  const std::size_t valueStart = text.size();
  text += mapFile.wstr();
  if (bBackslashes)
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(valueStart), text.end(), L'\\', L'/');
  return base;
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
