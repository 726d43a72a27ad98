// Path pieces.
#include "vumamap/import/internal/paths.h"

#include <filesystem>

namespace vuma::import::internal {

std::string WithoutExtension(const std::string& path) {
  return std::filesystem::path(path).replace_extension().string();
}

}  // namespace vuma::import::internal
