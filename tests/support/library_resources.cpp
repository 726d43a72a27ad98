// The library's string table joined to the chain of modules, for the tests of the layers below
// the frame: they link those layers' objects without the frame's start-up, which joins it in
// the shared library.
#include "vumamap/platform/module.h"
#include "vumamap/resources/internal/string_table.h"

namespace {

AFX_EXTENSION_MODULE g_module;

struct JoinedModule {
  JoinedModule() {
    AfxInitExtensionModule(g_module, vuma::LibraryResources());
    new CDynLinkLibrary(g_module);  // owned by the chain until AfxTermExtensionModule
  }
  ~JoinedModule() { AfxTermExtensionModule(g_module); }
};

const JoinedModule g_joined;

}  // namespace
