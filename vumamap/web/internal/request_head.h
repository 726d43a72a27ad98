// The head of an HTTP request as the viewer's server reads it before the HTTP library parses
// it: where the head ends, with bounds on its line, bytes and fields so that no request can
// grow the server without limit, and whether it may be answered at all: well-formed lines,
// one Host that names this machine, and whether a body follows. Strict where the library is
// lenient, so that what is checked here is what the library then reads. Standard library
// and the C library's address parsing only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vumamap/platform/api.h"

namespace vuma::web::internal {

// The longest request line (a URL of 8 KiB with its method and version), the most bytes and
// the most fields a head may have.
constexpr std::size_t kMaxRequestLine = 8192 + 32;
constexpr std::size_t kMaxHeadBytes = 32 * 1024;
constexpr std::size_t kMaxHeadFields = 64;

// Finds the end of a head in a buffer that grows between calls; each byte is looked at once.
class VUMAMAP_API HeadScanner {
 public:
  struct Result {
    std::size_t end = 0;  // the offset after the head's blank line; 0 while it has not come
    int status = 0;       // 400, 414 or 431 when the head cannot be one the server takes
  };
  // The buffer holds what was scanned before and may have grown since.
  Result Scan(std::string_view buffer);

 private:
  std::size_t m_seen = 0;
  std::size_t m_line_start = 0;
  std::size_t m_lines = 0;
};

// Which Host names a server answers: a server on a loopback address only loopback names,
// one on another address (or every address) also any IP address, but no other name, so that
// no web site can reach it through a name of its own that it points at this machine.
enum class HostRule { kLoopback, kAddresses };

struct HeadVerdict {
  int status = 0;          // 0: answer it; otherwise 400, 403 or 505
  std::string reason;      // why not, for the answer
  bool has_body = false;   // a body follows the head (it is never read)
};

// Checks a whole head, request line through its blank line.
VUMAMAP_API HeadVerdict CheckHead(std::string_view head, HostRule rule);

// Whether a Host header's value (a name or address and an optional port) names this machine.
VUMAMAP_API bool AcceptsHost(std::string_view value, HostRule rule);

}  // namespace vuma::web::internal
