// Fuzz target of the viewer's server: the input is the bytes a client sends on one
// connection, answered through the server's gate, the HTTP library's parser and the JSON
// interface on a small map and its data, written once into the target's folder. The answers
// are kept in memory; no exception may leave the server, and every answer starts as one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "vumamap/theme/thematic_map.h"
#include "vumamap/web/internal/transport.h"
#include "vumamap/web/map_explorer.h"
#include "vumamap/web/viewer_server.h"

namespace {

const char kMap[] =
    "[Map]\nMapName=Two\nLongLat=No\n\n[AreaLevels]\nName=Region\nName=District\n\n"
    "[GeoGroup]\nName=North\nAreaStructure=1\n\n"
    "[GeoUnit]\nName=A\nAreaStructure=1 1\n\n[Polygon]\n0 0\n10 0\n10 10\n0 10\n\n"
    "[GeoUnit]\nName=B\nAreaStructure=1 2\n\n[Polygon]\n10 0\n20 0\n20 10\n10 10\n\n"
    "[EndGroup]\n";
const char kData[] =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=two\nAreaLevels=2\nVariables=2\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n\n[Data]\n"
    "Region\tDistrict\tName\tPOP\tJOBS\n1\t1\tA\t100\t10\n1\t2\tB\t300\tNA\n";

vuma::web::ViewerServer& Server() {
  static vuma::theme::ThematicMap map;
  static vuma::web::MapExplorer* explorer = [] {
    fuzz::WriteFile("two.map", kMap);
    map.Load(fuzz::WriteFile("two.mdf", kData), true, 0);
    return new vuma::web::MapExplorer(map);
  }();
  static vuma::web::ViewerServer server(*explorer);
  return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vuma::web::internal::StringTransport connection(
      std::string(reinterpret_cast<const char*>(data), size));
  Server().Serve(connection);
  const std::string& out = connection.Output();
  if (!out.empty() && out.rfind("HTTP/1.", 0) != 0) std::abort();
  return 0;
}
