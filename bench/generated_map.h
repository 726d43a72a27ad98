// Generated inputs of the whole-job benchmarks: a map of a given number of points in units of
// one ring each, 100 units to a group, written as a map file, with a map data file of three
// variables for its units; beside them a second folder holds the same data file with the
// compiled map file instead. Everything lies in a temporary folder removed at exit.
//
// The sizes the benchmarks run: one million points (5,000 units), and ten million points
// (25,000 units) when the environment variable VUMAMAP_BENCH_10M is set to 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vumabench {

struct GeneratedMap {
  bool ok = false;
  long long points = 0;
  int units = 0;
  std::string textMap;       // .../text/bench.map
  std::string textData;      // .../text/bench.mdf, naming bench beside it
  std::string compiledMap;   // .../compiled/bench.mpc
  std::string compiledData;  // .../compiled/bench.mdf, finding only the compiled map
  long long textBytes = 0;
  long long compiledBytes = 0;
};

// The files for `points` points, made on first use (the compiled map through the library:
// the map file loaded and saved with SaveMpc). bLongLat: the map in degrees, projected.
const GeneratedMap& MapOfPoints(long long points, bool bLongLat);

// The point counts to run: 1,000,000, and 10,000,000 with VUMAMAP_BENCH_10M=1.
const std::vector<std::int64_t>& PointCounts();

}  // namespace vumabench
