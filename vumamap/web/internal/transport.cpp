// A connection's bytes.
#include "vumamap/web/internal/transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vuma::web::internal {

namespace {

constexpr int kWriteMillis = 5000;  // a client that reads nothing for this long is let go

std::string PeerOf(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
  char text[INET6_ADDRSTRLEN] = {};
  const void* bytes = address.ss_family == AF_INET6
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6&>(address).sin6_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in&>(address).sin_addr);
  return ::inet_ntop(address.ss_family, bytes, text, sizeof text) ? text : "";
}

int MillisUntil(Clock::time_point deadline) {
  // Rounded up, so that a wait that times out ends past the deadline, not just before it.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

bool Await(int socket, short events, int millis) {
  pollfd p{socket, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&p, 1, millis);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

SocketTransport::SocketTransport(int socket) : m_socket(socket), m_peer(PeerOf(socket)) {
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

long SocketTransport::Read(char* data, std::size_t size, Clock::time_point deadline) {
  if (!Await(m_socket, POLLIN, MillisUntil(deadline))) return -1;
  ssize_t n = 0;
  do {
    n = ::recv(m_socket, data, size, 0);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool SocketTransport::Write(const char* data, std::size_t size) {
  while (size > 0) {
    if (!Await(m_socket, POLLOUT, kWriteMillis)) return false;
    const ssize_t n = ::send(m_socket, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long StringTransport::Read(char* data, std::size_t size, Clock::time_point) {
  const std::size_t n = std::min(size, m_input.size() - m_read);
  std::memcpy(data, m_input.data() + m_read, n);
  m_read += n;
  return static_cast<long>(n);
}

bool StringTransport::Write(const char* data, std::size_t size) {
  m_output.append(data, size);
  return true;
}

}  // namespace vuma::web::internal
