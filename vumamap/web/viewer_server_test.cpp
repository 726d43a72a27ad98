// The viewer's server under hostile clients: raw requests over sockets to a server on a free
// loopback port, each client bounded in time, and the gate's connection loop over strings.
#include "vumamap/web/viewer_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <new>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/web/internal/transport.h"

namespace {

using vuma::web::MapExplorer;
using vuma::web::ViewerServer;
using vuma::web::internal::Clock;

const char kMap[] =
    "[Map]\nMapName=Two\nLongLat=No\n\n[AreaLevels]\nName=District\n\n"
    "[GeoUnit]\nName=A\nAreaStructure=1\n\n[Polygon]\n0 0\n10 0\n10 10\n0 10\n\n"
    "[GeoUnit]\nName=B\nAreaStructure=2\n\n[Polygon]\n10 0\n20 0\n20 10\n10 10\n";
const char kData[] =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=two\nAreaLevels=1\nVariables=1\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n\n[Data]\n"
    "District\tName\tPOP\n1\tA\t100\n2\tB\t300\n";

// A client socket to 127.0.0.1:port, from a chosen loopback source address; every read and
// write gives up after `seconds`.
class Client {
 public:
  Client(int port, const char* source = "127.0.0.1", double seconds = 10) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{static_cast<time_t>(seconds), static_cast<suseconds_t>((seconds - static_cast<long>(seconds)) * 1e6)};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~Client() { ::close(m_fd); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return m_connected; }
  bool Send(const std::string& bytes) {
    return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes, the time is up, or `limit` bytes came.
  std::string ReadAll(std::size_t limit = 1 << 20) {
    std::string out;
    char buf[4096];
    ssize_t n = 0;
    while (out.size() < limit && (n = ::recv(m_fd, buf, sizeof buf, 0)) > 0) out.append(buf, n);
    return out;
  }
  // What has come so far, without waiting.
  std::string Poll() {
    char buf[4096];
    const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
    return n > 0 ? std::string(buf, n) : std::string();
  }
  // One answer: its head and a body of its Content-Length.
  std::string ReadAnswer() {
    std::string out;
    char c = 0;
    while (out.find("\r\n\r\n") == std::string::npos && ::recv(m_fd, &c, 1, 0) == 1) out += c;
    const auto at = out.find("Content-Length: ");
    if (at == std::string::npos) return out;
    std::size_t length = std::stoul(out.substr(at + 16));
    std::string body(length, '\0');
    std::size_t got = 0;
    ssize_t n = 0;
    while (got < length && (n = ::recv(m_fd, body.data() + got, length - got, 0)) > 0) got += n;
    return out + body.substr(0, got);
  }

 private:
  int m_fd = -1;
  bool m_connected = false;
};

int StatusOf(const std::string& answer) {
  if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
  return std::stoi(answer.substr(9, 3));
}

const std::string kFacts = "GET /api/facts HTTP/1.1\r\nHost: localhost\r\n\r\n";

class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("two.map", kMap);
    map.Load(dir.Write("two.mdf", kData), true, 0);
  }
  void Start(const std::string& host = "127.0.0.1") {
    port = server.Bind(host, 0);
    runner = std::thread([this] { server.Run(); });
  }
  void TearDown() override {
    server.Stop();
    if (runner.joinable()) runner.join();
  }

  vumatest::TempDir dir;
  vuma::theme::ThematicMap map;
  MapExplorer explorer{map};
  ViewerServer server{explorer};
  std::thread runner;
  int port = 0;
};

TEST_F(Serve, AHeadOfTooManyOrTooLongLinesIsRefusedAndTheServerGoesOn) {
  Start();
  std::string many = "GET /api/facts HTTP/1.1\r\nHost: localhost\r\n";
  for (int i = 0; i < 100; ++i) many += "a: b\r\n";
  std::string longer = "GET /api/facts HTTP/1.1\r\nHost: localhost\r\n";
  for (int i = 0; i < 5; ++i) longer += "x: " + std::string(8000, 'y') + "\r\n";
  for (const std::string& head : {many, longer}) {
    Client client(port);
    ASSERT_TRUE(client.connected());
    client.Send(head + "\r\n");
    const std::string answer = client.ReadAll();
    EXPECT_EQ(StatusOf(answer), 431) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\"error\""), std::string::npos);
  }
  // A client that keeps sending header lines is cut off after the bound, not read on.
  Client flood(port);
  std::size_t sent = 0;
  const std::string lines = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "a: b\r\n";
    return s;
  }();
  flood.Send("GET / HTTP/1.1\r\nHost: localhost\r\n");
  while (sent < (8u << 20) && flood.Send(lines)) sent += lines.size();
  EXPECT_LT(sent, 8u << 20);
  Client after(port);
  after.Send(kFacts);
  EXPECT_EQ(StatusOf(after.ReadAnswer()), 200);
}

TEST_F(Serve, HostsThatAreNotThisMachineOrAreGivenTwiceAreRefused) {
  Start();
  const struct {
    std::string headers;
    int status;
  } cases[] = {
      {"Host: localhost\r\n", 200},
      {"Host: 127.1\r\n", 200},
      {"Host: 127.0.0.2:9\r\n", 200},
      {"Host: localhost.evil.com\r\n", 403},
      {"Host: 127.0.0.1.evil.com\r\n", 403},
      {"Host: [::1]evil\r\n", 403},
      {"Host: localhost\r\nHost: evil.com\r\n", 400},
      {"Host : evil.com\r\n", 400},
      {"", 400},
  };
  for (const auto& c : cases) {
    Client client(port);
    client.Send("GET /api/facts HTTP/1.1\r\n" + c.headers + "\r\n");
    EXPECT_EQ(StatusOf(client.ReadAnswer()), c.status) << c.headers;
  }
}

TEST_F(Serve, AServerOnAnotherLoopbackAddressAnswersToThatAddress) {
  Start("127.0.0.2");
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  const std::string request = "GET /api/facts HTTP/1.1\r\nHost: 127.0.0.2:" + std::to_string(port) +
                              "\r\nConnection: close\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buf[64] = {};
  ASSERT_GT(::recv(fd, buf, sizeof buf - 1, 0), 12);
  ::close(fd);
  EXPECT_EQ(StatusOf(buf), 200) << buf;
}

TEST_F(Serve, AGetWithABodyIsRefusedAndItsBodyIsNotReadAsARequest) {
  Start();
  Client client(port);
  const std::string hidden = "GET /api/facts HTTP/1.1\r\nHost: localhost\r\n\r\n";
  client.Send("GET /api/facts HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
              std::to_string(hidden.size()) + "\r\n\r\n" + hidden);
  const std::string answer = client.ReadAll();
  EXPECT_EQ(StatusOf(answer), 413) << answer;
  EXPECT_EQ(answer.find("HTTP/1.1", 5), std::string::npos) << "a second answer: " << answer;
}

TEST_F(Serve, PipelinedRequestsAreAllAnswered) {
  Start();
  Client client(port);
  client.Send(kFacts + kFacts + "GET /nothing HTTP/1.1\r\nHost: localhost\r\n\r\n");
  EXPECT_EQ(StatusOf(client.ReadAnswer()), 200);
  EXPECT_EQ(StatusOf(client.ReadAnswer()), 200);
  EXPECT_EQ(StatusOf(client.ReadAnswer()), 404);
}

TEST_F(Serve, AHeadNotSentInTimeIsAnsweredAndTheConnectionFreed) {
  Start();
  Client client(port, "127.0.0.1", 10);
  client.Send("GET /api/facts HTTP/1.1\r\nHost: localhost\r\n");
  const auto began = Clock::now();
  const std::string answer = client.ReadAll();
  EXPECT_EQ(StatusOf(answer), 408) << answer;
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(9));
}

// Sixteen clients that send a header line twice a second hold no more than their share of
// workers: another client is answered at once, eight of their connections are refused at
// once, and the others are cut off when their heads' time is up.
TEST_F(Serve, SlowClientsHoldNeitherEveryWorkerNorTheirConnectionsLong) {
  Start();
  std::atomic<int> refused{0}, timed_out{0};
  const auto began = Clock::now();
  std::vector<std::thread> slow;
  for (int i = 0; i < 16; ++i) {
    slow.emplace_back([&] {
      Client client(port, "127.0.0.1", 1);
      client.Send("GET /api/facts HTTP/1.1\r\nHost: localhost\r\n");
      std::string answer;
      for (int line = 0; line < 24 && answer.empty(); ++line) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        answer = client.Poll();
        if (answer.empty() && !client.Send("a: b\r\n")) break;
      }
      if (StatusOf(answer) == 503) ++refused;
      if (StatusOf(answer) == 408) ++timed_out;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    Client other(port, "127.0.0.3", 3);
    const auto asked = Clock::now();
    other.Send(kFacts);
    EXPECT_EQ(StatusOf(other.ReadAnswer()), 200);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(3));
  }
  for (std::thread& t : slow) t.join();
  EXPECT_EQ(refused.load(), 8);
  EXPECT_EQ(timed_out.load(), 8);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(10));
  Client same(port);
  same.Send(kFacts);
  EXPECT_EQ(StatusOf(same.ReadAnswer()), 200);
}

// The body of an answer sent in chunks, joined.
std::string Unchunked(const std::string& answer) {
  std::size_t at = answer.find("\r\n\r\n");
  if (at == std::string::npos) return "";
  at += 4;
  std::string body;
  for (;;) {
    const std::size_t line_end = answer.find("\r\n", at);
    if (line_end == std::string::npos) return "";
    const std::size_t size = std::stoul(answer.substr(at, line_end - at), nullptr, 16);
    if (size == 0) return body;
    body += answer.substr(line_end + 2, size);
    at = line_end + 2 + size + 2;
  }
}

TEST_F(Serve, AScenesTextComesInChunksAsTheExplorerWritesIt) {
  Start();
  Client client(port);
  client.Send("GET /api/scene?var=POP&px=300 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  const std::string answer = client.ReadAll();
  EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 300);
  EXPECT_NE(answer.find("Transfer-Encoding: chunked"), std::string::npos);
  const auto streamed = nlohmann::json::parse(Unchunked(answer));
  EXPECT_EQ(streamed, nlohmann::json::parse(explorer.Scene({{"var", "POP"}, {"px", "300"}}).json));
  EXPECT_EQ(streamed["points"], 8);
  EXPECT_EQ(streamed["areas"][1]["rings"][0].size(), 8u);
}

TEST_F(Serve, AScenePastItsBoundOfPointsIsRefusedWithTheReason) {
  MapExplorer small(map, 7);
  ViewerServer bounded(small);
  vuma::web::internal::StringTransport connection(
      "GET /api/scene HTTP/1.1\r\nHost: localhost\r\n\r\n");
  bounded.Serve(connection);
  EXPECT_EQ(StatusOf(connection.Output()), 413) << connection.Output();
  EXPECT_NE(connection.Output().find("more than 7 points"), std::string::npos) << connection.Output();
  EXPECT_EQ(MapExplorer(map, 8).Scene({}).status, 200);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A map of 2,000 areas of 400 points each, all kept when the rings are not reduced.
std::string LargeMap() {
  std::string text = "[Map]\nMapName=Large\nLongLat=No\n\n[AreaLevels]\nName=Cell\n\n";
  for (int a = 0; a < 2000; ++a) {
    text += "[GeoUnit]\nName=C" + std::to_string(a) + "\nAreaStructure=" + std::to_string(a + 1) +
            "\n\n[Polygon]\n";
    const double cx = (a % 50) * 2000.0, cy = (a / 50) * 2000.0;
    for (int i = 0; i < 400; ++i) {
      const double t = 2 * M_PI * i / 400;
      text += std::to_string(std::lround(cx + 900 * std::cos(t))) + " " +
              std::to_string(std::lround(cy + 900 * std::sin(t))) + "\n";
    }
    text += "\n";
  }
  return text;
}

// Every worker that writes a large scene keeps no memory of it once it is out: the server,
// in a child process of its own, after forty scenes on eight connections at once is about
// where it was after the first.
TEST(ServeLarge, RepeatedLargeScenesLeaveTheServerNoLarger) {
  vumatest::TempDir dir;
  const std::string path = dir.Write("large.map", LargeMap());
  int ports[2];
  ASSERT_EQ(::pipe(ports), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    vuma::theme::ThematicMap map;
    map.Load(path, true, 0);
    MapExplorer explorer(map);
    ViewerServer server(explorer);
    const int port = server.Bind("127.0.0.1", 0);
    if (::write(ports[1], &port, sizeof port) != sizeof port) ::_exit(1);
    server.Run();
    ::_exit(0);
  }
  int port = 0;
  const bool told = ::read(ports[0], &port, sizeof port) == sizeof port;
  ::close(ports[0]);
  ::close(ports[1]);
  const auto scene = [port] {
    Client client(port, "127.0.0.1", 30);
    client.Send("GET /api/scene?px=0 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    return client.ReadAll(64 << 20).size();
  };
  std::size_t bytes = 0;
  long after_one = 0;
  if (told) {
    bytes = scene();
    after_one = ResidentKiB(child);
    for (int round = 0; round < 5; ++round) {
      std::vector<std::thread> clients;
      for (int c = 0; c < 8; ++c) clients.emplace_back([&] { EXPECT_EQ(scene(), bytes); });
      for (std::thread& t : clients) t.join();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long grown = ResidentKiB(child) - after_one;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(told);
  ASSERT_GT(bytes, 4u << 20);
  EXPECT_LT(grown * 1024, static_cast<long>(bytes)) << "grew " << grown << " KiB";
}
#endif

TEST(Transport, ASocketSendsSmallWritesAtOnce) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  socklen_t length = sizeof at;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
  ::listen(listener, 1);
  Client client(ntohs(at.sin_port));
  const int accepted = ::accept(listener, nullptr, nullptr);
  vuma::web::internal::SocketTransport transport(accepted);
  int on = 0;
  socklen_t size = sizeof on;
  ::getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, &size);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(transport.Peer(), "127.0.0.1");
  ::close(accepted);
  ::close(listener);
}

// A connection whose reading runs out of memory is answered 503, and nothing escapes.
class ExhaustedTransport : public vuma::web::internal::StringTransport {
 public:
  ExhaustedTransport() : StringTransport("") {}
  long Read(char*, std::size_t, Clock::time_point) override { throw std::bad_alloc(); }
};

TEST_F(Serve, RunningOutOfMemoryInARequestEndsOnlyThatConnection) {
  ExhaustedTransport connection;
  EXPECT_NO_THROW(server.Serve(connection));
  EXPECT_EQ(StatusOf(connection.Output()), 503) << connection.Output();
  vuma::web::internal::StringTransport next(kFacts + kFacts);
  server.Serve(next);
  EXPECT_EQ(StatusOf(next.Output()), 200);
  EXPECT_NE(next.Output().find("HTTP/1.1 200", 10), std::string::npos) << next.Output();
}

}  // namespace
