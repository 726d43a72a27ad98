// What a source may be.
#pragma once

#include <string>

namespace vuma::import::internal {

// Why the path cannot be read as a source or a table, or empty when it can: only regular
// files and folders are, not GDAL's virtual file systems (/vsistdin/, /vsicurl/, ...), whose
// reads may block or reach the network, nor pipes, devices or sockets, which block a read
// or have no end.
std::string SourceRefusal(const std::string& path);

}  // namespace vuma::import::internal
