// A file's extension.
#include "vumamap/util/file_extension.h"

namespace vuma {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  const std::size_t start = path.size() - extension.size();
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (Lower(path[start + i]) != Lower(extension[i])) return false;
  }
  return true;
}

std::string WithoutExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of("./");
  // A part that starts with its only dot (".profile") is a name, not an extension.
  const bool extension = dot != std::string::npos && path[dot] == '.' && dot > 0 &&
                         path[dot - 1] != '/';
  return extension ? path.substr(0, dot) : path;
}

}  // namespace vuma
