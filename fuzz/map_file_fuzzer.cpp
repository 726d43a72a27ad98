// Fuzz target of the map file reader: the input is a map file, loaded through CVUMAMap::Build
// with the progress dialog on. Whatever the bytes, the load ends with a result and its
// messages; no exception may leave it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteFile("input.map", data, size);
  fuzz::BoxAnswerer answerer;
  CVUMAMap map;
  map.Build(CString(path), 0, 1);
  return 0;
}
