// The library's string table: the texts of its messages, found by number through the
// extension-module chain (CString::LoadString).
#pragma once

#include "vumamap/platform/module.h"
#include "vumamap/resources/resource_ids.h"

namespace vuma {

// The library's resources, handed to the platform at start-up.
HINSTANCE LibraryResources();

}  // namespace vuma
