// vumamap join: a table's columns joined to a map's areas and written as a map data file, with
// the import component's report.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/host_ui.h"
#include "vumamap/import/import.h"

namespace vuma::cli {

int RunJoin(const Options& o) {
  const std::string& mapPath = o.files[0];
  const std::string& table = o.files[1];
  if (theme::ThematicMap::IsDataFile(mapPath))
    throw UsageError("join wants a map file (.map or .mpc), not a map data file");
  if (!theme::ThematicMap::IsDataFile(o.output))
    throw UsageError("-o names the map data file, ending in .mdf, not '" + o.output + "'");
  if (o.keys.empty()) throw UsageError("--key COLUMN is required");
  import::JoinOptions jo;
  try {
    jo.keys = import::SplitNames(o.keys);
    if (!o.vars.empty()) jo.vars = import::SplitNames(o.vars);
    if (!o.categories.empty()) jo.categories = import::SplitNames(o.categories);
  } catch (const import::ImportError& e) {
    throw UsageError(e.what());
  }
  jo.byName = o.byName;
  jo.delimiter = o.delimiter;
  jo.decimal = o.decimal;
  RequireReadable(mapPath);
  RequireReadable(table);
  RefuseToOverwrite(o.output, {mapPath, table});

  import::JoinResult result = [&] {
    try {
      return import::Join(mapPath, table, jo);
    } catch (const import::ImportError&) {
      if (HostUi::Interrupted()) throw Failure(mapPath + ": loading interrupted");
      throw;
    }
  }();
  import::Outputs outputs;
  outputs.data = o.output;
  if (!result.categories.Empty()) {
    outputs.categories = CategoryTable::PathBeside(o.output);
    outputs.categoryLabels = result.categories;
  }
  const std::vector<std::string> files = import::OutputFiles(*result.map, result.data.get(), outputs);
  for (const std::string& file : files) RefuseToOverwrite(file, {mapPath, table});
  ItemProgress progress("Writing " + o.output);
  import::WriteOutputs(*result.map, result.data.get(), {}, outputs,
                       [&progress](long long done, long long total) {
                         return progress.Update(done, total);
                       });
  if (!o.quiet) std::fputs(import::ReportText(result.report).c_str(), stdout);
  for (const std::string& file : files) std::printf("%s\n", file.c_str());
  return 0;
}

}  // namespace vuma::cli
