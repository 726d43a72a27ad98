// Fuzz target of the compiled map file reader: the input is a compiled map file, loaded
// through CVUMAMap::Build twice, without and with the map pass. A short or damaged file may
// raise the archive exception, or the overflow exception for a string length too large for
// 32 bits; anything else leaving the load is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

void Load(const std::string& path, int bLoadFloat) {
  CVUMAMap map;
  try {
    map.Build(CString(path), bLoadFloat, 0);
  } catch (const CArchiveException&) {
  } catch (const COleException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteFile("input.mpc", data, size);
  fuzz::BoxAnswerer answerer;
  Load(path, 0);
  Load(path, 1);
  return 0;
}
