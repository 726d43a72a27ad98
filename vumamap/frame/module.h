// The library's extension-module record: the classes it registered at load and its resources.
#pragma once

#include "vumamap/platform/module.h"

VUMAMAP_API const AFX_EXTENSION_MODULE& VumaGetExtensionModule();
