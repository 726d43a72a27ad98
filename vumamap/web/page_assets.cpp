// The viewer's page files; their bytes come from the source the build generates from
// vumamap/web/page/.
#include "vumamap/web/page_assets.h"

#include "vumamap/web/internal/page_files.h"

namespace vuma::web {

const std::vector<PageAsset>& PageAssets() {
  static const std::vector<PageAsset> assets = {
      {"/", "text/html; charset=utf-8", internal::IndexHtml()},
      {"/viewer.css", "text/css; charset=utf-8", internal::ViewerCss()},
      {"/viewer.js", "text/javascript; charset=utf-8", internal::ViewerJs()},
  };
  return assets;
}

const PageAsset* FindPageAsset(const std::string& path) {
  for (const PageAsset& asset : PageAssets()) {
    if (path == asset.path) return &asset;
  }
  return nullptr;
}

}  // namespace vuma::web
