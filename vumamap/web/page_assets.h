// The viewer's page as built into the component: the HTML, its style sheet and its script,
// kept as files under vumamap/web/page/ and embedded at build time. The server hands them
// out; the offline page puts them into one file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vumamap/platform/api.h"

namespace vuma::web {

struct PageAsset {
  const char* path;  // "/", "/viewer.css", "/viewer.js"
  const char* type;  // its content type
  std::string_view body;
};

VUMAMAP_API const std::vector<PageAsset>& PageAssets();
// The asset served at that path, or null.
VUMAMAP_API const PageAsset* FindPageAsset(const std::string& path);

}  // namespace vuma::web
