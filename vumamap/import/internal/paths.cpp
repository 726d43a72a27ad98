// What a source may be.
#include "vumamap/import/internal/paths.h"

#include <sys/stat.h>


namespace vuma::import::internal {

std::string SourceRefusal(const std::string& path) {
  if (path.rfind("/vsi", 0) == 0)
    return path + " names one of GDAL's virtual file systems; give a file or a folder";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";  // the opening says why
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return "";
  const char* kind = S_ISFIFO(st.st_mode)                             ? "a pipe"
                     : S_ISSOCK(st.st_mode)                           ? "a socket"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)     ? "a device"
                                                                      : "not a file";
  return path + " is " + kind + ", not a regular file or a folder";
}

}  // namespace vuma::import::internal
