// vumamap info: the facts of a map, compiled map or map data file.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/map_facts.h"
#include "vumamap/theme/map_projection.h"

namespace vuma::cli {

int RunInfo(const Options& o) {
  const std::string& path = o.files[0];
  theme::ThematicMap thematic;
  Load(thematic, path, o.quiet, 1);
  CVUMAMap& map = thematic.Map();
  const theme::MapFacts f = theme::CollectFacts(map);

  std::printf("file\t%s\n", path.c_str());
  if (thematic.HasData())
    std::printf("map file\t%s (%s)\n", thematic.Data().GetMapFile().ToUtf8().c_str(),
                thematic.Data().IsTextMapUsed() ? "map file" : "compiled map file");
  std::printf("map\t%s\n", map.GetName().ToUtf8().c_str());
  std::printf("longitude and latitude\t%s\n", map.IsLongLat() ? "yes" : "no");
  if (const theme::MapProjection* system = thematic.MapSystem())
    std::printf("coordinate system\t%s\n", system->Name().c_str());
  const IdentifierTable& ids = thematic.Identifiers();
  for (int level = 1; level < map.GetNumMapLevels(); ++level) {
    int count = 0;
    const std::string* example = nullptr;
    for (const IdentifierEntry& e : ids.Entries()) {
      if (e.level != level) continue;
      if (example == nullptr) example = &e.text;
      ++count;
    }
    if (count > 0)
      std::printf("identifiers of level %d\t%d from the source, e.g. %s\n", level, count,
                  example->c_str());
  }
  for (int i = 0; i < map.GetNumMapLevels(); ++i)
    std::printf("level %d\t%s\n", i, map.GetLevelName(i).ToUtf8().c_str());
  for (const auto& [depth, count] : f.areasPerDepth)
    std::printf("areas at depth %d\t%d\n", depth, count);
  std::printf("areas without polygons\t%d\n", f.areasWithoutPolygons);
  std::printf("polygons\t%d (%d holes)\n", f.polygons, f.holes);
  std::printf("points\t%lld\n", f.points);
  if (f.mapPoints > 0)
    std::printf("map bounds\tx %s to %s, y %s to %s\n", theme::ShortestText(f.minX).c_str(),
                theme::ShortestText(f.maxX).c_str(), theme::ShortestText(f.minY).c_str(), theme::ShortestText(f.maxY).c_str());
  else if (!thematic.HasData())
    std::printf("map bounds\tnot loaded (compiled map file without map coordinates)\n");
  if (f.points > 0)
    std::printf("drawing bounds\tx %lld to %lld, y %lld to %lld\n", f.drawing.minX, f.drawing.maxX,
                f.drawing.minY, f.drawing.maxY);
  if (thematic.HasData()) {
    CVUMAData& data = thematic.Data();
    const theme::DataFacts d = theme::CollectFacts(data, map);
    std::printf("variables\t%d\n", data.GetNumVars());
    for (int v = 0; v < data.GetNumVars(); ++v)
      std::printf("variable %d\t%s\tdecimals %d\tmissing %d\n", v + 1,
                  data.GetVarName(v).ToUtf8().c_str(), data.GetVarDecs(v),
                  d.missingPerVariable[static_cast<std::size_t>(v)]);
    std::printf("records\t%d\n", data.GetNumAreas());
    std::printf("records without an area\t%d\n", d.recordsWithoutArea);
  }
  return 0;
}

}  // namespace vuma::cli
