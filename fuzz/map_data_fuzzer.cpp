// Fuzz target of the map data file reader: the input is a map data file, read through
// CVUMAData::Build three times: quiet without loading its map, quiet with it, and with its
// message boxes answered (the last input byte chooses the answers to the questions that may
// stop the load) and its maps confined to its own folder. Beside it lie the maps that its
// MapFile line may name: "m" as a compiled map file and a map file, "nc" as a map file only.
// No exception may leave a load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

// Two states with counties, codes as in the project's small test maps; one polygon is a hole.
const char kSmallMap[] = R"([Map]
Version=Tamlo 7.0
MapName=Small
LongLat=No

[AreaLevels]
Name=State
Name=County

[GeoGroup]
Name=One
AreaStructure=1

[GeoUnit]
Name=Alpha
AreaStructure=1 1

[Polygon]
0 0
10 0
10 10
0 10

[GeoUnit]
Name=Beta
AreaStructure=1 2

[Polygon]
10 0
20 0
20 10

[Polygon]
Hole=Yes
12 2
14 2
14 4

[EndGroup]

[GeoGroup]
Name=Two
AreaStructure=2

[GeoUnit]
Name=Gamma
AreaStructure=2 1

[Polygon]
0 10
20 10
20 20
0 20

[EndGroup]
)";

// A few counties of the North Carolina sample, in degrees.
const char kSampleMap[] = R"([Map]
Version=Tamlo 7.0
MapName=North Carolina SIDS
LongLat=Yes

[AreaLevels]
Name=State
Name=County

[GeoGroup]
Name=North Carolina
AreaStructure=37

[GeoUnit]
Name=Alamance
AreaStructure=37 1

[Polygon]
-79.2462 35.8682
-79.5410 35.8370
-79.5305 36.2461
-79.2585 36.2357

[GeoUnit]
Name=Alexander
AreaStructure=37 3

[Polygon]
-81.1089 35.7719
-81.3281 35.7951
-81.3396 35.9292
-81.1089 35.9000

[GeoUnit]
Name=Alleghany
AreaStructure=37 5

[Polygon]
-81.2397 36.3654
-81.0260 36.5011
-80.9033 36.5653
-81.1746 36.5868

[EndGroup]
)";

void WriteMaps() {
  fuzz::BoxAnswerer answerer;
  fuzz::WriteFile("nc.map", kSampleMap);
  const std::string mapPath = fuzz::WriteFile("m.map", kSmallMap);
  CVUMAMap map;
  // Written after the map file, so that the data reader prefers it.
  if (!map.Build(CString(mapPath), 0, 0) || !map.SaveMpc(CString(fuzz::PathOf("m.mpc")))) {
    std::fputs("the fuzz target's own maps do not load\n", stderr);
    std::abort();
  }
}

void Read(const std::string& path, int bLoadMap, int bQuiet) {
  CVUMAMap map;
  CVUMAData data;
  data.m_pMap = &map;
  map.m_pMapData = &data;
  data.Build(CString(path), bLoadMap, bQuiet);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteMaps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteFile("data.mdf", data, size);
  {
    fuzz::BoxAnswerer answerer;
    Read(path, 0, 1);
    Read(path, 1, 1);
  }
  fuzz::BoxAnswerer answerer(size > 0 ? data[size - 1] : 0);
  vuma::SetMapFolder(CString(fuzz::TempDir()));
  Read(path, 1, 0);
  vuma::SetMapFolder(CVUMAString());
  return 0;
}
