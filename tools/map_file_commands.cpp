// vumamap compile and vumamap tree: a map written as a compiled map file or as a tree file.
#include <cstdio>

#include "tools/commands.h"
#include "tools/host_files.h"

namespace vuma::cli {

namespace {

std::string CompiledPathFor(const std::string& input) {
  if (HasExtension(input, ".map")) return WithoutExtension(input) + ".mpc";
  return input + ".mpc";
}

void RequireMap(const Options& o) {
  if (theme::ThematicMap::IsDataFile(o.files[0]))
    throw UsageError(std::string(o.command) + " wants a map file, not a map data file");
}

}  // namespace

int RunCompile(const Options& o) {
  RequireMap(o);
  const std::string& path = o.files[0];
  const std::string output = o.output.empty() ? CompiledPathFor(path) : o.output;
  RequireReadable(path);
  RefuseToOverwrite(output, {path});
  theme::ThematicMap map;
  Load(map, path, o.quiet, 1);
  vuma::ClearFileError();
  if (!map.Map().SaveMpc(CVUMAString(CString(output))))
    throw Failure("cannot write " + output + SystemReason(), ErrorKind::kCannotWrite);
  CopySideFiles(path, output);
  std::printf("%s\n", output.c_str());
  return 0;
}

int RunTree(const Options& o) {
  RequireMap(o);
  const std::string& path = o.files[0];
  RequireReadable(path);
  RefuseToOverwrite(o.output, {path});
  theme::ThematicMap map;
  Load(map, path, o.quiet, 0);
  vuma::ClearFileError();
  if (!map.Map().WriteTreeFile(CVUMAString(CString(o.output)), CVUMAString(CString(o.baseUrl))))
    throw Failure("cannot write " + o.output + SystemReason(), ErrorKind::kCannotWrite);
  std::printf("%s\n", o.output.c_str());
  return 0;
}

}  // namespace vuma::cli
