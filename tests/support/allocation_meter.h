// The most memory a piece of code holds at once on the heap, for tests that bound what an
// input costs. Counts what goes through operator new and delete (strings, vectors, arrays);
// a test executable that uses it links tests/support/allocation_meter.cpp, which replaces
// those operators for the whole executable.
#pragma once

#include <cstddef>
#include <functional>

namespace vumatest {

// The bytes allocated through operator new and not yet freed.
std::size_t HeapInUse();

// The largest amount held at once while `body` ran, beyond what was held when it began.
std::size_t PeakHeapDuring(const std::function<void()>& body);

}  // namespace vumatest
