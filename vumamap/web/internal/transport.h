// A connection's bytes as the viewer's server reads and writes them: reads wait until a
// deadline, writes go out whole. A socket's, and one over strings for tests and fuzzing.
// POSIX sockets only.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "vumamap/platform/api.h"

namespace vuma::web::internal {

using Clock = std::chrono::steady_clock;

class VUMAMAP_API Transport {
 public:
  virtual ~Transport() = default;
  // Reads up to size bytes, waiting until the deadline: the count read, 0 at the end of the
  // stream, -1 for an error or a deadline passed.
  virtual long Read(char* data, std::size_t size, Clock::time_point deadline) = 0;
  // Writes every byte, or returns false.
  virtual bool Write(const char* data, std::size_t size) = 0;
  // The client's address ("" unknown) and the socket (-1 for none).
  virtual std::string Peer() const = 0;
  virtual int Socket() const = 0;
};

class VUMAMAP_API SocketTransport : public Transport {
 public:
  // Takes no ownership; sets the socket to send small writes at once (no Nagle delay).
  explicit SocketTransport(int socket);
  long Read(char* data, std::size_t size, Clock::time_point deadline) override;
  bool Write(const char* data, std::size_t size) override;
  std::string Peer() const override { return m_peer; }
  int Socket() const override { return m_socket; }

 private:
  int m_socket;
  std::string m_peer;
};

// Reads from a string, writes to another.
class VUMAMAP_API StringTransport : public Transport {
 public:
  explicit StringTransport(std::string input) : m_input(std::move(input)) {}
  long Read(char* data, std::size_t size, Clock::time_point deadline) override;
  bool Write(const char* data, std::size_t size) override;
  std::string Peer() const override { return "127.0.0.1"; }
  int Socket() const override { return -1; }
  const std::string& Output() const { return m_output; }

 private:
  std::string m_input;
  std::size_t m_read = 0;
  std::string m_output;
};

}  // namespace vuma::web::internal
