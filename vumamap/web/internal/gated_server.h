// The HTTP library's server behind a gate of the viewer's own: it reads each request's head
// itself, within bounds of size and time, checks it (CheckHead), and only then lets the
// library parse and answer it, through a stream that keeps the bytes read ahead for the next
// request of the connection. It also bounds the connections one client keeps waiting for a
// head at once, and no failure while answering, not even running out of memory, ends the process. Calls
// cpp-httplib and request_head.
#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "vumamap/web/internal/request_head.h"
#include "vumamap/web/internal/transport.h"

namespace vuma::web::internal {

// How long a client may take to send a request's head, and to start the next one on a
// connection kept open; how many requests a connection carries; how long a connection may
// wait for a head before it counts among its client's waiting ones, and how many of those
// one client address may hold at once, so that slow clients leave workers to the others.
constexpr auto kHeadDeadline = std::chrono::seconds(5);
constexpr auto kIdleDeadline = std::chrono::seconds(2);
constexpr std::size_t kRequestsPerConnection = 100;
constexpr auto kWaitGrace = std::chrono::milliseconds(200);
constexpr std::size_t kConnectionsPerClient = 8;

class GatedServer : public httplib::Server {
 public:
  // Answers the requests of one connection until it ends, fails or is done; true when it
  // ended refusing a request, with bytes of the client's perhaps unread.
  bool Serve(Transport& connection);
  // Takes the Host names that fit the address bound: loopback or not.
  void ChooseHostRule();
  // Lets the pending connection queue be longer than the library's five.
  void WidenBacklog(int backlog);
  // The library's stop does nothing before its loop has started; closing the socket as well
  // makes a loop that starts later end at once.
  void Halt();

  // The JSON answer of a refusal, written by the gate itself.
  static std::string RefusalText(int status, const std::string& reason, bool head_only);

 private:
  class Waiting;
  bool process_and_close_socket(socket_t sock) override;
  bool TakeClientSlot(const std::string& peer);
  void FreeClientSlot(const std::string& peer);
  bool ServeRequests(Transport& connection);

  HostRule m_host_rule = HostRule::kLoopback;
  std::atomic<bool> m_halted{false};
  std::mutex m_clients_mutex;
  std::map<std::string, std::size_t> m_clients;
};

}  // namespace vuma::web::internal
