// The handlers of the commands whose component this build left out: each says which Debian
// packages to install before building again. Compiled in only for what is missing.
#include <string>

#include "tools/commands.h"
#include "tools/host_files.h"

namespace vuma::cli {

namespace {

[[noreturn]] void Missing(const Options& o, const char* component, const char* packages) {
  throw Failure(std::string(o.command) + " needs the " + component +
                " component, which this build of vumamap left out: install the Debian "
                "packages " + packages + " and build it again");
}

}  // namespace

#ifndef VUMAMAP_HAVE_WEB
int RunServe(const Options& o) { Missing(o, "web", "libcpp-httplib-dev nlohmann-json3-dev"); }
int RunHtml(const Options& o) { Missing(o, "web", "libcpp-httplib-dev nlohmann-json3-dev"); }
#endif
#ifndef VUMAMAP_HAVE_IMPORT
int RunImport(const Options& o) { Missing(o, "import", "libgdal-dev libgeos-dev"); }
int RunJoin(const Options& o) { Missing(o, "import", "libgdal-dev libgeos-dev"); }
#endif

}  // namespace vuma::cli
