// What the host does in place of the commands (and parts of commands) whose component this
// build left out: says which Debian packages to install before building again. Compiled in
// only for what is missing.
#include <string>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/render_parts.h"

namespace vuma::cli {

namespace {

constexpr char kRenderPackages[] = "libcairo2-dev libpango1.0-dev libgeos-dev";
constexpr char kWebPackages[] = "libcpp-httplib-dev nlohmann-json3-dev";
constexpr char kImportPackages[] = "libgdal-dev libgeos-dev";

[[noreturn]] void Missing(const std::string& what, const char* component,
                          const std::string& packages) {
  throw Failure(what + " needs the " + component +
                " component, which this build of vumamap left out: install the Debian "
                "packages " + packages + " and build it again");
}

}  // namespace

#ifndef VUMAMAP_HAVE_RENDER
int RunRender(const Options& o) { Missing(o.command, "render", kRenderPackages); }
void WriteSwatchSheet(const Options& o) { Missing(o.command + " -o", "render", kRenderPackages); }
std::optional<CPoint> PicturePoint(theme::ThematicMap&, const std::vector<CMapOb*>&,
                                   const Options& o, double, double) {
  Missing(o.command + " --svg", "render", kRenderPackages);
}
#endif
#ifndef VUMAMAP_HAVE_WEB
namespace {
// The web component builds on the render component: without either, both are to install.
std::string WebPackages() {
#ifdef VUMAMAP_HAVE_RENDER
  return kWebPackages;
#else
  return std::string(kRenderPackages) + " " + kWebPackages;
#endif
}
}  // namespace
int RunServe(const Options& o) { Missing(o.command, "web", WebPackages()); }
int RunHtml(const Options& o) { Missing(o.command, "web", WebPackages()); }
#endif
#ifndef VUMAMAP_HAVE_IMPORT
int RunImport(const Options& o) { Missing(o.command, "import", kImportPackages); }
int RunJoin(const Options& o) { Missing(o.command, "import", kImportPackages); }
#endif

}  // namespace vuma::cli
