// The viewer for Python: a document's page as one self-contained HTML file, and the live
// viewer on a local HTTP server that runs beside the interpreter until stopped.
#pragma once

#include <pybind11/pybind11.h>

namespace vuma::python {

// Adds html() and the class Server to the module.
void RegisterSharing(pybind11::module_& m);

}  // namespace vuma::python
