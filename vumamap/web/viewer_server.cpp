// The viewer over HTTP.
#include "vumamap/web/viewer_server.h"

#include <httplib.h>
#include <malloc.h>

#include <stdexcept>

#include "vumamap/web/internal/gated_server.h"
#include "vumamap/web/internal/map_json.h"
#include "vumamap/web/internal/scene_pieces.h"
#include "vumamap/web/page_assets.h"

namespace vuma::web {

namespace {

constexpr std::size_t kMaxBody = 1024;   // the interface takes no body at all
constexpr std::size_t kWorkers = 16;     // connections served at once; the others wait
constexpr int kBacklog = 128;            // connections waiting to be accepted
constexpr std::size_t kPieceBytes = 1 << 16;  // the text of a scene goes out in these
constexpr long long kTrimPoints = 100000;     // a scene this large hands its memory back
constexpr int kMapBlockBytes = 128 * 1024;    // blocks from this size up are mapped alone

// With the charset the HTTP library leaves JSON uncompressed, as it should here: its brotli
// takes a second for the scene of 3,000 areas that goes uncompressed in 30 ms, and the
// bytes cross the loopback.
const char* const kJson = "application/json; charset=utf-8";

std::string Reason(int status) {
  switch (status) {
    case 404: return "no such page";
    case 405: return "only GET is served";
    case 413: return "requests carry no body";
    case 414: return "the URL is too long";
    default: return "the request could not be served";
  }
}

// The library reads no body of a GET, so its length is asked for; the gate closes the
// connection after the answer, so the body is never read as a next request.
bool HasBody(const httplib::Request& req) {
  return req.has_header("Transfer-Encoding") ||
         req.get_header_value("Content-Length").find_first_not_of('0') != std::string::npos;
}

Params ParamsOf(const httplib::Request& req) {
  return Params(req.params.begin(), req.params.end());
}

}  // namespace

struct ViewerServer::Impl {
  MapExplorer& explorer;
  internal::GatedServer http;
  bool bound = false;

  explicit Impl(MapExplorer& e) : explorer(e) {}

  void Send(httplib::Response& res, const Answer& answer) {
    res.status = answer.status;
    res.set_content(answer.json, kJson);
  }

  // The text goes out a piece at a time as it is written; once it is out, the memory it
  // took is handed back to the system, which the allocator's per-thread arenas would
  // otherwise keep, one a worker, growing the process by a large scene's size each.
  void SendPieces(httplib::Response& res, PiecedAnswer answer) {
    res.status = answer.status;
    if (!answer.pieces) {
      res.set_content(answer.json, kJson);
      return;
    }
    res.set_chunked_content_provider(
        kJson,
        [pieces = answer.pieces](size_t, httplib::DataSink& sink) {
          std::string piece;
          const bool more = pieces->Next(piece, kPieceBytes);
          if (!sink.write(piece.data(), piece.size())) return false;
          if (!more) sink.done();
          return true;
        },
        [pieces = answer.pieces](bool) {
          if (pieces->points() >= kTrimPoints) ::malloc_trim(0);
        });
  }

  void Routes() {
    for (const PageAsset& asset : PageAssets()) {
      http.Get(asset.path, [&asset](const httplib::Request&, httplib::Response& res) {
        res.set_content(asset.body.data(), asset.body.size(), asset.type);
      });
    }
    using Query = Answer (MapExplorer::*)(const Params&);
    const std::pair<const char*, Query> queries[] = {{"/api/legend", &MapExplorer::Legend},
                                                     {"/api/hit", &MapExplorer::Hit},
                                                     {"/api/zoom", &MapExplorer::Zoom}};
    for (const auto& [path, query] : queries) {
      http.Get(path, [this, query = query](const httplib::Request& req, httplib::Response& res) {
        Send(res, (explorer.*query)(ParamsOf(req)));
      });
    }
    http.Get("/api/scene", [this](const httplib::Request& req, httplib::Response& res) {
      SendPieces(res, explorer.SceneInPieces(ParamsOf(req)));
    });
    http.Get("/api/facts", [this](const httplib::Request& req, httplib::Response& res) {
      if (!req.params.empty())
        Send(res, {400, internal::ErrorText("facts take no parameters")});
      else
        Send(res, explorer.Facts());
    });
  }

  void Guards() {
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      if (req.method != "GET" && req.method != "HEAD") {
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        res.set_content(internal::ErrorText(Reason(405)), kJson);
        return httplib::Server::HandlerResponse::Handled;
      }
      if (HasBody(req)) {
        res.status = 413;
        res.set_content(internal::ErrorText(Reason(413)), kJson);
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) res.set_content(internal::ErrorText(Reason(res.status)), kJson);
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          res.status = 500;
          res.set_content(internal::ErrorText(Reason(500)), kJson);
        });
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Cache-Control", "no-store"},
                              {"Referrer-Policy", "no-referrer"},
                              {"Content-Security-Policy",
                               "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'"}});
    http.set_payload_max_length(kMaxBody);
    http.set_tcp_nodelay(true);
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // The library's default also sets SO_REUSEPORT, with which a second server would share
    // the port and take some of the first one's requests; a port in use must be refused.
    http.set_socket_options([](socket_t sock) {
      const int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
  }
};

ViewerServer::ViewerServer(MapExplorer& explorer) : m_impl(std::make_unique<Impl>(explorer)) {
  m_impl->Routes();
  m_impl->Guards();
}

ViewerServer::~ViewerServer() = default;

int ViewerServer::Bind(const std::string& host, int port) {
  if (m_impl->bound) throw std::logic_error("the viewer server is bound already");
  const int bound = port == 0 ? m_impl->http.bind_to_any_port(host)
                              : (m_impl->http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0)
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                             (port ? " (in use, or not an address of this machine)"
                                   : " (not an address of this machine)"));
  m_impl->http.WidenBacklog(kBacklog);
  m_impl->http.ChooseHostRule();
  m_impl->bound = true;
  return bound;
}

bool ViewerServer::Run() {
  if (!m_impl->bound) throw std::logic_error("the viewer server is not bound");
  // Blocks of a large scene's size are then mapped and unmapped on their own: the
  // allocator's default raises this bound to the largest block freed, after which such
  // blocks stay in the arena of the worker that wrote them.
  ::mallopt(M_MMAP_THRESHOLD, kMapBlockBytes);
  return m_impl->http.listen_after_bind();
}

void ViewerServer::Stop() { m_impl->http.Halt(); }

void ViewerServer::Serve(internal::Transport& connection) { m_impl->http.Serve(connection); }

}  // namespace vuma::web
