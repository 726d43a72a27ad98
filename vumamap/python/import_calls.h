// The import component for Python: a source imported, a table joined, a data frame's
// features imported, and areas handed back as WKB.
#pragma once

#include <pybind11/pybind11.h>

namespace vuma::python {

// Adds import_source(), join(), import_features() and area_wkb() to the module.
void RegisterImport(pybind11::module_& m);

}  // namespace vuma::python
