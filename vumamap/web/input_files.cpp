// The files a viewer may read.
#include "vumamap/web/input_files.h"

#include <filesystem>

#include "vumamap/theme/thematic_map.h"
#include "vumamap/vumamap.h"

namespace vuma::web {

namespace {

namespace fs = std::filesystem;

// Whether `inner`, made absolute with every link resolved, lies in the folder `outer`.
bool Inside(const fs::path& inner, const fs::path& outer) {
  // Absolute first: of a relative path that does not exist, weakly_canonical resolves nothing.
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
  if (ec) return false;
  const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
  if (ec) return false;
  auto ia = a.begin();
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia) {
    if (ib->empty()) continue;  // the trailing separator of a folder
    if (ia == a.end() || *ia != *ib) return false;
  }
  return true;
}

}  // namespace

void RequireConfinedInputs(const std::string& path) {
  if (!theme::ThematicMap::IsDataFile(path)) return;
  const auto slash = path.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  CSpecFile spec(0);
  if (!spec.Open(CString(path), CSpecFile::modeRead)) return;  // the load says why
  CVUMAString key;
  CVUMAString value;
  while (spec.GetLine(key, value, true) == 0) {
    if (key.CompareNoCase(L"MapFile") != 0) continue;
    const std::string base = MapFileBase(CVUMAString(CString(dir)), value).ToUtf8();
    // An absolute name may point into the folder; a relative one is taken from it. Either
    // is refused with a step up anywhere, whatever the links make of it.
    const bool absolute = fs::path(base).is_absolute();
    bool outside = (!absolute && base.compare(0, dir.size(), dir) != 0) || !Inside(base, folder);
    if (!outside) {
      for (const fs::path& part : fs::path(absolute ? base : base.substr(dir.size())))
        outside |= part == "..";
    }
    if (outside)
      throw theme::LoadError(path + " names the map '" + value.ToUtf8() +
                              "' outside its folder; the viewer reads maps only beside their "
                              "data file");
    for (const char* ext : {".map", ".mpc"}) {
      const fs::path candidate = base + ext;
      std::error_code ec;
      if (fs::exists(candidate, ec) && !Inside(candidate, folder))
        throw theme::LoadError(path + ": its map " + candidate.string() +
                                " is a link to a file outside the data file's folder");
    }
  }
}

}  // namespace vuma::web
