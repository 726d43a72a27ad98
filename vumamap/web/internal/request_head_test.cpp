// The request head the viewer's gate takes, the Host names it answers, and where a head
// ends, on tables of heads as hostile clients send them.
#include "vumamap/web/internal/request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vuma::web::internal::AcceptsHost;
using vuma::web::internal::CheckHead;
using vuma::web::internal::HeadScanner;
using vuma::web::internal::HostRule;
using vuma::web::internal::kMaxHeadFields;

TEST(RequestHead, HostNamesOfTheMachineAreTakenAndNamesThatOnlyBeginLikeThemAreNot) {
  const struct {
    const char* host;
    bool loopback;   // taken by a server on a loopback address
    bool addresses;  // taken by a server on another address
  } cases[] = {
      {"localhost", true, true},        {"LocalHost:8080", true, true},
      {"127.0.0.1", true, true},        {"127.0.0.1:80", true, true},
      {"127.0.0.2", true, true},        {"127.1", true, true},
      {"127.1:9", true, true},          {"[::1]", true, true},
      {"[::1]:8080", true, true},       {"[0:0:0:0:0:0:0:1]", true, true},
      {"[::ffff:127.0.0.1]", true, true},
      {"127.0.0.1:", true, true},
      {"evil.com", false, false},       {"localhost.evil.com", false, false},
      {"127.0.0.1.evil.com", false, false}, {"127.0.0.1evil", false, false},
      {"localhostevil", false, false},  {"[::1]evil", false, false},
      {"[::1]:80x", false, false},      {"[::1", false, false},
      {"127.0.0.1:80:90", false, false}, {"127.0.0.1 evil", false, false},
      {"", false, false},               {"::1", false, false},
      {"192.168.1.7", false, true},     {"192.168.1.7:8080", false, true},
      {"[2001:db8::1]:80", false, true}, {"10.1", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AcceptsHost(c.host, HostRule::kLoopback), c.loopback) << c.host;
    EXPECT_EQ(AcceptsHost(c.host, HostRule::kAddresses), c.addresses) << c.host;
  }
}

TEST(RequestHead, HeadsThatCouldHideAHostOrABodyAreRefused) {
  const struct {
    const char* head;
    int status;
    bool body;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 0, false},
      {"GET / HTTP/1.0\r\n\r\n", 0, false},
      {"GET / HTTP/1.1\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nHost: evil.com\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nhOsT: localhost\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost : evil.com\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\n Host: evil.com\r\nHost: localhost\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: localhost\rX: 1\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: [::1]evil\r\n\r\n", 403, false},
      {"GET / HTTP/1.1\r\nHost: evil.com\r\n\r\n", 403, false},
      {"GET / HTTP/1.1\r\nhost:localhost\r\n\r\n", 0, false},
      {"GET / HTTP/2.0\r\nHost: localhost\r\n\r\n", 505, false},
      {"GET /\r\nHost: localhost\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\n\r\n", 0, false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 5\r\n\r\n", 0, true},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400,
       false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nContent-Length: -1\r\n\r\n", 400, false},
      {"GET / HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n", 0, true},
  };
  for (const auto& c : cases) {
    const auto verdict = CheckHead(c.head, HostRule::kLoopback);
    EXPECT_EQ(verdict.status, c.status) << c.head;
    EXPECT_EQ(verdict.has_body, c.body) << c.head;
    EXPECT_EQ(verdict.reason.empty(), verdict.status == 0) << c.head;
  }
}

// Scans the text as it would arrive, a few bytes at a time.
HeadScanner::Result ScanInPieces(const std::string& text, std::size_t piece) {
  HeadScanner scanner;
  HeadScanner::Result result;
  for (std::size_t n = piece; result.end == 0 && result.status == 0; n += piece) {
    result = scanner.Scan(std::string_view(text).substr(0, std::min(n, text.size())));
    if (n >= text.size()) break;
  }
  return result;
}

TEST(RequestHead, AHeadEndsAtItsBlankLineWithinItsBounds) {
  const std::string head = "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n";
  for (std::size_t piece : {1, 3, 1000}) {
    const auto found = ScanInPieces(head + "GET /next HTTP/1.1\r\n", piece);
    EXPECT_EQ(found.end, head.size()) << piece;
    EXPECT_EQ(found.status, 0);
  }
  std::string fields = "GET / HTTP/1.1\r\n";
  for (std::size_t i = 0; i < kMaxHeadFields; ++i) fields += "a: b\r\n";
  EXPECT_EQ(ScanInPieces(fields + "\r\n", 7).status, 0);
  EXPECT_EQ(ScanInPieces(fields + "a: b\r\n\r\n", 7).status, 431);
  const std::string long_field = "x: " + std::string(8000, 'y') + "\r\n";
  std::string big = "GET / HTTP/1.1\r\n";
  for (int i = 0; i < 5; ++i) big += long_field;
  EXPECT_EQ(ScanInPieces(big + "\r\n", 4096).status, 431);
  EXPECT_EQ(ScanInPieces("GET /" + std::string(9000, 'a'), 4096).status, 414);
  EXPECT_EQ(ScanInPieces("GET / HTTP/1.1\nHost: localhost\n\n", 4).status, 400);
  const auto open = ScanInPieces("GET / HTTP/1.1\r\nHost: local", 4);
  EXPECT_EQ(open.end, 0u);
  EXPECT_EQ(open.status, 0);
}

}  // namespace
