// vumamap html: the viewer page of a setting as one self-contained file.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/web/offline_page.h"

namespace vuma::cli {

namespace {

// The map's width in pixels that the offline page keeps the points for, at twice that detail.
constexpr int kDetailWidth = 1000;

}  // namespace

int RunHtml(const Options& o) {
  if (!HasExtension(o.output, ".html") && !HasExtension(o.output, ".htm"))
    throw UsageError("-o wants a file name ending in .html or .htm, not '" + o.output + "'");
  if (o.page.detail >= 0)
    throw UsageError("html keeps each view's points at its own resolution; --detail is render's");
  theme::ThematicMap map;
  LoadThemedMap(map, o);
  const web::Setting setting{o.theme, o.view, o.style};
  WriteText(o.output, web::OfflinePage(map, setting, kDetailWidth, o.embed));
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
