// vumamap legend: the legend of a setting as a tab-separated table.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/theme/legend_rows.h"

namespace vuma::cli {

int RunLegend(const Options& o) {
  const std::string& path = o.files[0];
  if (!theme::ThematicMap::IsDataFile(path))
    throw UsageError("legend wants a map data file (.mdf)");
  theme::ThematicMap map;
  Load(map, path, o.quiet, 0);
  map.ApplyView(o.view);
  NoteTheme(map, map.ApplyTheme(o.theme));
  const auto bound = [&o](double v) {
    return o.exact ? theme::ShortestText(v) : theme::RoundedText(v);
  };
  std::printf("range\tlow\thigh\tcount\tcolor\n");
  for (const theme::LegendRow& row : theme::LegendRows(map.Legend(), map.Values())) {
    const std::string color = theme::ColorHex(row.color);
    if (row.noData)
      std::printf("%s\t\t\t%d\t%s\n", row.range.c_str(), row.count, color.c_str());
    else
      std::printf("%s\t%s\t%s\t%d\t%s\n", row.range.c_str(), bound(row.low).c_str(),
                  bound(row.high).c_str(), row.count, color.c_str());
  }
  return 0;
}

}  // namespace vuma::cli
