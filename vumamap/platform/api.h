// Export macro of the library: everything not marked with it stays inside libvumamap.so.
#pragma once

#if defined(_WIN32)
#define VUMAMAP_API
#else
#define VUMAMAP_API __attribute__((visibility("default")))
#endif
