// A minimal host: finds a class by name, creates it, loads a message text and uses the
// utility types through the installed umbrella header, and the theme, render, web and import
// components it was built with through their own headers, down to a PNG drawn through Cairo.
#include <cstdio>
#include <memory>

#include "vumamap/vumamap.h"
#ifdef CONSUMER_HAS_THEME
#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/theme/palettes.h"
#endif
#ifdef CONSUMER_HAS_RENDER
#include "vumamap/render/cairo_writer.h"
#endif
#ifdef CONSUMER_HAS_IMPORT
#include "vumamap/import/import.h"
#endif
#ifdef CONSUMER_HAS_WEB
#include "vumamap/web/page_assets.h"
#include "vumamap/web/setting_params.h"
#endif

int main() {
  std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVUMAMap"));
  if (!obj || !obj->IsKindOf(RUNTIME_CLASS(CMapOb))) {
    std::fputs("CVUMAMap is not registered\n", stderr);
    return 1;
  }
  CString text;
  if (!text.LoadString(IDS_NO_DATA) || text != L"<no data>") {
    std::fputs("the string table is not reachable\n", stderr);
    return 1;
  }
  CAreaStruct area;
  area.SetCode(0, 37);
  if (area.GetLevel() != 1) {
    std::fputs("the area code does not work\n", stderr);
    return 1;
  }
#ifdef CONSUMER_HAS_THEME
  const auto codes = vuma::theme::ParseCodes("37 1");
  if (!codes || vuma::theme::CodesText(*codes) != "37 1" ||
      vuma::theme::ColorHex(0x0000FF) != "#ff0000") {
    std::fputs("the theme component does not work\n", stderr);
    return 1;
  }
#endif
#ifdef CONSUMER_HAS_WEB
  const vuma::web::PageAsset* page = vuma::web::FindPageAsset("/");
  if (!page || page->body.find("viewer.js") == std::string_view::npos ||
      vuma::web::ParseSetting({{"intervals", "3"}}, {}).theme.intervals != 3) {
    std::fputs("the web component does not work\n", stderr);
    return 1;
  }
#endif
#ifdef CONSUMER_HAS_IMPORT
  const auto levels = vuma::import::ParseLevels("State=STATEFP:NAME, COUNTYFP");
  if (levels.size() != 2 || levels[0].nameField != "NAME" || levels[1].level != "COUNTYFP" ||
      vuma::import::CodeTablePath("us.map") != "us.codes.tsv") {
    std::fputs("the import component does not work\n", stderr);
    return 1;
  }
#endif
#ifdef CONSUMER_HAS_RENDER
  vuma::render::Scene scene;
  scene.title = "A page without a map";
  vuma::render::StringSink png;
  vuma::render::RenderPng(scene, vuma::render::LayoutPage(scene, vuma::theme::Page{}), 96, png);
  if (png.Bytes().compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      !vuma::theme::FindPalette("viridis")) {
    std::fputs("the render component cannot draw\n", stderr);
    return 1;
  }
#endif
  std::printf("consumer ok: %s\n", d2txt(1234.5, 1, L',', L'.').ToUtf8().c_str());
  return 0;
}
