// The bytes of the page's files, defined by the source that the build generates from
// vumamap/web/page/ (see embed_files.cmake).
#pragma once

#include <string_view>

namespace vuma::web::internal {

std::string_view IndexHtml();
std::string_view ViewerCss();
std::string_view ViewerJs();

}  // namespace vuma::web::internal
