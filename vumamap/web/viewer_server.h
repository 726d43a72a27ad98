// ViewerServer: the viewer over HTTP for one map explorer: the page's files at "/",
// "/viewer.css" and "/viewer.js", and the JSON interface at "/api/facts", "/api/scene",
// "/api/legend", "/api/hit" and "/api/zoom" (GET, the setting in the query; see
// MapExplorer). Every failure is answered with JSON {"error": reason}: 400 for parameters,
// 404 for another path, 405 for another method, 413 for a request body, 414 for a URL over
// 8 KiB, 431 for a head over 32 KiB or 64 fields, 408 for a head not sent within 5 s, 503
// for a ninth connection of one client kept waiting for a head, 413 for a scene of more
// points than its explorer allows; a scene's text goes out in chunks as it is written. A server bound to a loopback address
// answers 403 to a request whose Host is not a loopback name, one bound to another address
// to a Host that is neither localhost nor an IP address, so that no web site can reach it
// through a name it points at this machine. It reads no file and writes none. Built on
// cpp-httplib, behind a gate of its own (internal/gated_server.h).
#pragma once

#include <memory>
#include <string>

#include "vumamap/web/map_explorer.h"

namespace vuma::web {

namespace internal {
class Transport;
}

class VUMAMAP_API ViewerServer {
 public:
  explicit ViewerServer(MapExplorer& explorer);
  ~ViewerServer();
  ViewerServer(const ViewerServer&) = delete;
  ViewerServer& operator=(const ViewerServer&) = delete;

  // Binds to host:port (port 0: a free port). Returns the port bound, or raises
  // std::runtime_error with a one-line reason.
  int Bind(const std::string& host, int port);
  // Serves on the bound port until Stop; returns false when serving failed. Sets the
  // process's allocator to map large blocks alone, so that large scenes leave no memory
  // behind in the workers.
  bool Run();
  // Makes Run return once the requests being answered are done. Safe from any thread, also
  // before Run has started; not from a signal handler.
  void Stop();
  // Answers the requests of one connection as Run does for each it accepts; for tests and
  // fuzzing.
  void Serve(internal::Transport& connection);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace vuma::web
