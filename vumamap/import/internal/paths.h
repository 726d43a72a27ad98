// Path pieces the import component's outputs are named by.
#pragma once

#include <string>

namespace vuma::import::internal {

// The path without the extension of its last part: "out/x.map" gives "out/x".
std::string WithoutExtension(const std::string& path);

}  // namespace vuma::import::internal
