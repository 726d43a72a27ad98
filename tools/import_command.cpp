// vumamap import: a vector source that GDAL opens written as a map file (and as map data and a
// compiled map file), with the import component's report.
#include <chrono>
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/host_ui.h"
#include "vumamap/import/import.h"

namespace vuma::cli {

namespace {

import::ImportOptions ImportOptionsOf(const Options& o, ItemProgress& progress) {
  import::ImportOptions io;
  try {
    if (!o.levels.empty()) io.levels = import::ParseLevels(o.levels);
    if (!o.vars.empty()) io.vars = import::SplitNames(o.vars);
    if (!o.categories.empty()) io.categories = import::SplitNames(o.categories);
  } catch (const import::ImportError& e) {
    throw UsageError(e.what());
  }
  io.layer = o.layer;
  io.codeField = o.codeField;
  io.nameField = o.nameField;
  io.project = o.project;
  io.sourceCrs = o.sourceCrs;
  io.keepGoing = o.keepGoing;
  io.progress = [&progress](long long done, long long total) {
    return progress.Update(done, total);
  };
  return io;
}

}  // namespace

int RunImport(const Options& o) {
  const auto start = std::chrono::steady_clock::now();
  const std::string& source = o.files[0];
  if (IsOwnFile(source))
    throw UsageError(source + " is one of vumamap's own files already; import reads other formats");
  if (!HasExtension(o.output, ".map"))
    throw UsageError("-o names the map file, ending in .map, not '" + o.output + "'");
  if (!o.levels.empty() && !o.codeField.empty())
    throw UsageError("--code goes without --levels, which names the levels' code fields");
  RefuseToOverwrite(o.output, {source});

  ItemProgress progress("Importing " + source);
  import::ImportOptions io = ImportOptionsOf(o, progress);
  import::ImportResult result = import::Import(source, io);
  if (!o.data.empty() && result.data->GetNumVars() == 0)
    throw Failure(source + " has no numeric field, so no data file is written (nothing is): " +
                  "import the map without --data and join a table to it, e.g. vumamap join " +
                  o.output + " TABLE.csv -o " + o.data + " --key COLUMN");

  import::Outputs outputs;
  outputs.map = o.output;
  if (o.compile) outputs.compiled = o.output.substr(0, o.output.size() - 4) + ".mpc";
  outputs.data = o.data;
  if (!result.numbered.empty()) outputs.codes = import::CodeTablePath(o.output);
  if (!result.report.targetWkt.empty()) {
    outputs.crs = CrsFilePath(o.output);
    outputs.crsWkt = result.report.targetWkt;
  }
  if (!o.data.empty() && !result.categories.Empty()) {
    outputs.categories = CategoryTable::PathBeside(o.data);
    outputs.categoryLabels = result.categories;
  }
  std::vector<std::string> inputs = result.report.sourceFiles;
  inputs.push_back(source);
  const std::vector<std::string> files = import::OutputFiles(*result.map, result.data.get(), outputs);
  for (const std::string& file : files) RefuseToOverwrite(file, inputs);
  import::WriteOutputs(*result.map, result.data.get(), result.numbered, outputs, io.progress);

  result.report.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!o.quiet) std::fputs(import::ReportText(result.report).c_str(), stdout);
  for (const std::string& file : files) std::printf("%s\n", file.c_str());
  return 0;
}

}  // namespace vuma::cli
