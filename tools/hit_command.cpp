// vumamap hit: the areas at the draw level under a drawing point.
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "vumamap/render/area_codes.h"

namespace vuma::cli {

namespace {

LONG Coordinate(const char* name, const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end)
    throw UsageError(std::string(name) + " wants a whole drawing coordinate, not '" + text + "'");
  return value;
}

}  // namespace

int RunHit(const Options& o) {
  const CPoint pt(Coordinate("X", o.files[1]), Coordinate("Y", o.files[2]));
  render::ThematicMap map;
  Load(map, o.files[0], o.quiet, 0);
  int found = 0;
  for (CMapOb* area : map.ApplyView(o.view)) {
    if (!AreaContains(area, pt)) continue;
    ++found;
    std::printf("%s\t%s", render::CodesText(area->GetArea()).c_str(),
                area->GetName().ToUtf8().c_str());
    if (map.HasData()) std::printf("\t%s", map.Map().GetDataStr(area).ToUtf8().c_str());
    std::printf("\n");
  }
  if (!found) std::printf("no area at %d %d\n", static_cast<int>(pt.x), static_cast<int>(pt.y));
  return 0;
}

}  // namespace vuma::cli
