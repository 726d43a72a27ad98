// The bench binary's count of heap memory: every operator new and delete of the process (the
// library's included) goes through counters, so that a benchmark can tell how much a
// document holds and how high a whole job peaks. Memory that bypasses operator new (malloc
// by C code, mapped files) is not seen; the library uses neither for its data.
#pragma once

#include <cstddef>

namespace vumabench {

// Bytes in use now, as the allocator rounds them.
std::size_t LiveHeapBytes();
// The most bytes in use at once since the last ResetHeapPeak.
std::size_t PeakHeapBytes();
// Starts a new peak from what is in use now.
void ResetHeapPeak();

}  // namespace vumabench
