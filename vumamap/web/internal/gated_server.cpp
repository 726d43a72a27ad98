// The gate in front of the HTTP library's server.
#include "vumamap/web/internal/gated_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "vumamap/web/internal/map_json.h"

namespace vuma::web::internal {

namespace {

constexpr std::size_t kReadBlock = 4096;
constexpr auto kBodyDeadline = std::chrono::seconds(5);
constexpr auto kDrainDeadline = std::chrono::seconds(2);
constexpr std::size_t kMaxDrained = 64 * 1024;

// Bytes read from a connection and not yet parsed: the next request's, or the rest of this
// one's. Taken from the front through an offset, so that the library's byte-at-a-time reads
// of a line cost no copying.
struct Pending {
  std::string bytes;
  std::size_t taken = 0;

  std::string_view Rest() const { return std::string_view(bytes).substr(taken); }
  void Compact() {
    bytes.erase(0, taken);
    taken = 0;
  }
  // Reads what comes before the deadline; false at the end, on an error or past it.
  bool Fill(Transport& connection, Clock::time_point deadline) {
    char block[kReadBlock];
    const long n = connection.Read(block, sizeof block, deadline);
    if (n <= 0) return false;
    bytes.append(block, static_cast<std::size_t>(n));
    return true;
  }
};

// The library's view of a connection: the pending bytes first, then the connection's.
class GateStream : public httplib::Stream {
 public:
  GateStream(Transport& connection, Pending& pending) : m_connection(connection), m_pending(pending) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    if (m_pending.taken == m_pending.bytes.size()) {
      m_pending.bytes.clear();
      m_pending.taken = 0;
      if (!m_pending.Fill(m_connection, Clock::now() + kBodyDeadline)) return -1;
    }
    const std::size_t n = std::min(size, m_pending.bytes.size() - m_pending.taken);
    std::memcpy(ptr, m_pending.bytes.data() + m_pending.taken, n);
    m_pending.taken += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    return m_connection.Write(ptr, size) ? static_cast<ssize_t>(size) : -1;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = m_connection.Peer();
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  socket_t socket() const override { return m_connection.Socket(); }

 private:
  Transport& m_connection;
  Pending& m_pending;
};

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

std::string ScanReason(int status) {
  switch (status) {
    case 414: return "the URL is too long";
    case 431: return "the request's head is too large";
    default: return "a line of the request's head does not end in CR LF";
  }
}

// Closing with unread bytes from the client makes the system reset the connection, and a
// reset can reach the client before it has read the answer; so after a refusal the sending
// side is shut first and what still comes is read away until the client closes, for a
// short while.
void Drain(int sock) {
  ::shutdown(sock, SHUT_WR);
  SocketTransport connection(sock);
  const auto until = Clock::now() + kDrainDeadline;
  char block[kReadBlock];
  std::size_t drained = 0;
  long n = 0;
  while (drained < kMaxDrained && (n = connection.Read(block, sizeof block, until)) > 0)
    drained += static_cast<std::size_t>(n);
}

}  // namespace

std::string GatedServer::RefusalText(int status, const std::string& reason, bool head_only) {
  const std::string body = ErrorText(reason);
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                     "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                     std::to_string(body.size()) +
                     "\r\nConnection: close\r\nX-Content-Type-Options: nosniff\r\n"
                     "Cache-Control: no-store\r\n\r\n";
  if (!head_only) text += body;
  return text;
}

bool GatedServer::Serve(Transport& connection) {
  try {
    return ServeRequests(connection);
  } catch (const std::bad_alloc&) {
    const std::string text = RefusalText(503, "the server is out of memory", false);
    connection.Write(text.data(), text.size());
  } catch (...) {
  }
  return true;
}

// A connection that has kept its worker waiting for a head past the grace counts among its
// client's waiting ones until the head has come.
class GatedServer::Waiting {
 public:
  Waiting(GatedServer& server, std::string peer) : m_server(server), m_peer(std::move(peer)) {}
  ~Waiting() { End(); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

  // False when the client holds its share of waiting connections already.
  bool Begin() {
    m_held = m_held || m_server.TakeClientSlot(m_peer);
    return m_held;
  }
  void End() {
    if (m_held) m_server.FreeClientSlot(m_peer);
    m_held = false;
  }

 private:
  GatedServer& m_server;
  std::string m_peer;
  bool m_held = false;
};

bool GatedServer::ServeRequests(Transport& connection) {
  Pending pending;
  const auto refuse = [&connection, &pending](int status, const std::string& reason) {
    const bool head = pending.Rest().substr(0, 5) == "HEAD ";
    const std::string text = RefusalText(status, reason, head);
    connection.Write(text.data(), text.size());
    return true;
  };
  Waiting waiting(*this, connection.Peer());
  for (std::size_t served = 0; served < kRequestsPerConnection && !m_halted; ++served) {
    pending.Compact();
    auto began = Clock::now();
    if (served > 0 && pending.bytes.empty()) {
      // A connection kept open that the client's share has no room for is just closed.
      if (!pending.Fill(connection, began + kWaitGrace)) {
        if (Clock::now() < began + kWaitGrace) return false;
        if (!waiting.Begin() || !pending.Fill(connection, began + kIdleDeadline)) return false;
      }
      began = Clock::now();
    }
    const auto deadline = began + kHeadDeadline;
    HeadScanner scanner;
    HeadScanner::Result head;
    while ((head = scanner.Scan(pending.bytes)).end == 0 && head.status == 0) {
      const bool late = Clock::now() >= began + kWaitGrace;
      if (late && !waiting.Begin())
        return refuse(503, "too many slow connections from one client at once");
      const auto until = late ? deadline : began + kWaitGrace;
      if (pending.Fill(connection, until)) continue;
      if (Clock::now() < until) return false;  // the client closed, or the connection failed
      if (!late) continue;
      if (!pending.bytes.empty()) return refuse(408, "the request's head took too long");
      return false;
    }
    waiting.End();
    if (head.status != 0) return refuse(head.status, ScanReason(head.status));
    const HeadVerdict verdict =
        CheckHead(std::string_view(pending.bytes).substr(0, head.end), m_host_rule);
    if (verdict.status != 0) return refuse(verdict.status, verdict.reason);
    // A body is never read, so a connection whose request has one cannot carry another.
    const bool last = verdict.has_body || served + 1 == kRequestsPerConnection;
    GateStream stream(connection, pending);
    bool closed = false;
    if (!process_request(stream, last, closed, nullptr) || closed || last) return verdict.has_body;
  }
  return false;
}

bool GatedServer::process_and_close_socket(socket_t sock) {
  {
    SocketTransport connection(sock);
    if (Serve(connection)) Drain(sock);
  }
  ::close(sock);
  return true;
}

bool GatedServer::TakeClientSlot(const std::string& peer) {
  const std::lock_guard<std::mutex> lock(m_clients_mutex);
  std::size_t& held = m_clients[peer];
  if (held >= kConnectionsPerClient) return false;
  ++held;
  return true;
}

void GatedServer::FreeClientSlot(const std::string& peer) {
  const std::lock_guard<std::mutex> lock(m_clients_mutex);
  const auto it = m_clients.find(peer);
  if (it != m_clients.end() && --it->second == 0) m_clients.erase(it);
}

void GatedServer::ChooseHostRule() {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  m_host_rule = HostRule::kAddresses;
  if (::getsockname(svr_sock_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address).sin_addr;
    if ((ntohl(v4.s_addr) >> 24) == 127) m_host_rule = HostRule::kLoopback;
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) m_host_rule = HostRule::kLoopback;
  }
}

void GatedServer::WidenBacklog(int backlog) { ::listen(svr_sock_, backlog); }

void GatedServer::Halt() {
  m_halted = true;
  stop();
  const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock != INVALID_SOCKET) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  }
}

}  // namespace vuma::web::internal
