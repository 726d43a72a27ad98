// Start-up and shut-down of the library. When the shared library is loaded, its class
// registrations are collected for this module alone, the module record takes them over
// together with the string table, and a CDynLinkLibrary puts the library into the chain
// through which hosts find its classes by name and its message texts by number. Static
// objects of one file are constructed in the order they are defined, which gives the
// registration order below.
#include <cstdio>
#include <cstdlib>

#include "vumamap/data/area_data.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/frame/module.h"
#include "vumamap/geometry/rect_f.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/map/polygon.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/module.h"
#include "vumamap/resources/internal/string_table.h"

namespace {

AFX_EXTENSION_MODULE g_extensionModule;

enum Reason { kProcessDetach, kProcessAttach };

// The library's entry point: 0 only when the module record cannot be initialised.
int EntryPoint(Reason reason) {
  if (reason == kProcessAttach) {
    if (!AfxInitExtensionModule(g_extensionModule, vuma::LibraryResources())) return 0;
    new CDynLinkLibrary(g_extensionModule);  // owned by the chain until shut-down
  } else {
    AfxTermExtensionModule(g_extensionModule);
  }
  return 1;
}

struct RegistrationStart {
  RegistrationStart() { AfxBeginModuleRegistration(); }
};

struct ModuleEntry {
  ModuleEntry() {
    if (!EntryPoint(kProcessAttach)) {
      std::fputs("vumamap: the library could not initialise its module\n", stderr);
      std::abort();
    }
  }
  ~ModuleEntry() { EntryPoint(kProcessDetach); }
};

const RegistrationStart g_registrationStart;
AFX_CLASSINIT g_initAreaData(RUNTIME_CLASS(CAreaData));
AFX_CLASSINIT g_initVUMAData(RUNTIME_CLASS(CVUMAData));
AFX_CLASSINIT g_initPolygon(RUNTIME_CLASS(CPolygon));
AFX_CLASSINIT g_initMapOb(RUNTIME_CLASS(CMapOb));
AFX_CLASSINIT g_initVUMAMap(RUNTIME_CLASS(CVUMAMap));
AFX_CLASSINIT g_initRectF(RUNTIME_CLASS(CRectF));
const ModuleEntry g_moduleEntry;

}  // namespace

const AFX_EXTENSION_MODULE& VumaGetExtensionModule() { return g_extensionModule; }
