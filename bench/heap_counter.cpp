// Replacements of the global operator new and delete that count the bytes in use and their
// peak. Exported from the executable, so that the shared library's allocations come here too.
#include "bench/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t live = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) +
                           malloc_usable_size(p);
  std::size_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace vumabench {

std::size_t LiveHeapBytes() { return g_live.load(std::memory_order_relaxed); }
std::size_t PeakHeapBytes() { return g_peak.load(std::memory_order_relaxed); }
void ResetHeapPeak() { g_peak.store(g_live.load(std::memory_order_relaxed)); }

}  // namespace vumabench

#define VUMABENCH_EXPORT __attribute__((visibility("default")))

VUMABENCH_EXPORT void* operator new(std::size_t size) { return Allocate(size); }
VUMABENCH_EXPORT void* operator new[](std::size_t size) { return Allocate(size); }
VUMABENCH_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
VUMABENCH_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
VUMABENCH_EXPORT void operator delete(void* p) noexcept { Release(p); }
VUMABENCH_EXPORT void operator delete[](void* p) noexcept { Release(p); }
VUMABENCH_EXPORT void operator delete(void* p, std::size_t) noexcept { Release(p); }
VUMABENCH_EXPORT void operator delete[](void* p, std::size_t) noexcept { Release(p); }
VUMABENCH_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
VUMABENCH_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
