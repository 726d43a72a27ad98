// The head of a request, checked before the HTTP library reads it.
#include "vumamap/web/internal/request_head.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace vuma::web::internal {

namespace {

bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool IsFieldChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u != 0x7f);
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// An IPv4 address in any of the forms the C library reads (127.0.0.1, 127.1, 0x7f.1),
// and nothing after it.
bool ParseIpv4(std::string_view name, in_addr& address) {
  if (name.empty() || name.size() > 32) return false;
  if (!std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
               c == 'x' || c == 'X' || c == '.';
      }))
    return false;
  const std::string text(name);
  return ::inet_aton(text.c_str(), &address) != 0;
}

bool ParseIpv6(std::string_view name, in6_addr& address) {
  if (name.empty() || name.size() > 64) return false;
  const std::string text(name);
  return ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool IsLoopbackIpv4(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

bool IsLoopbackIpv6(const in6_addr& address) {
  if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
  if (!IN6_IS_ADDR_V4MAPPED(&address)) return false;
  return address.s6_addr[12] == 127;
}

HeadVerdict Refuse(int status, std::string reason) { return {status, std::move(reason), false}; }

}  // namespace

HeadScanner::Result HeadScanner::Scan(std::string_view buffer) {
  for (; m_seen < buffer.size(); ++m_seen) {
    if (buffer[m_seen] != '\n') continue;
    const std::size_t length = m_seen + 1 - m_line_start;
    if (length < 2 || buffer[m_seen - 1] != '\r') return {0, 400};
    if (m_lines == 0 && length > kMaxRequestLine) return {0, 414};
    if (length == 2 && m_lines > 0) return {m_seen + 1, 0};
    if (++m_lines > kMaxHeadFields + 1) return {0, 431};
    m_line_start = m_seen + 1;
  }
  if (m_lines == 0 && buffer.size() - m_line_start > kMaxRequestLine) return {0, 414};
  if (buffer.size() > kMaxHeadBytes) return {0, 431};
  return {};
}

bool AcceptsHost(std::string_view value, HostRule rule) {
  std::string_view name = value;
  std::string_view port;
  bool has_port = false;
  in_addr v4{};
  in6_addr v6{};
  bool loopback = false;
  bool address = false;
  if (!value.empty() && value.front() == '[') {
    const std::size_t close = value.find(']');
    if (close == std::string_view::npos) return false;
    name = value.substr(1, close - 1);
    const std::string_view rest = value.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    has_port = !rest.empty();
    if (has_port) port = rest.substr(1);
    if (!ParseIpv6(name, v6)) return false;
    address = true;
    loopback = IsLoopbackIpv6(v6);
  } else {
    const std::size_t colon = value.find(':');
    if (colon != std::string_view::npos) {
      name = value.substr(0, colon);
      port = value.substr(colon + 1);
      has_port = true;
    }
    if (ParseIpv4(name, v4)) {
      address = true;
      loopback = IsLoopbackIpv4(v4);
    } else {
      loopback = SameWord(name, "localhost");
    }
  }
  if (has_port && !port.empty() && !AllDigits(port)) return false;
  return loopback || (rule == HostRule::kAddresses && address);
}

HeadVerdict CheckHead(std::string_view head, HostRule rule) {
  const std::size_t first_end = head.find("\r\n");
  if (first_end == std::string_view::npos) return Refuse(400, "the request has no head");
  const std::string_view request_line = head.substr(0, first_end);
  const std::size_t last_space = request_line.rfind(' ');
  const std::string_view version =
      last_space == std::string_view::npos ? std::string_view() : request_line.substr(last_space + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    if (version.substr(0, 5) == "HTTP/") return Refuse(505, "only HTTP/1.0 and 1.1 are served");
    return Refuse(400, "the request line is malformed");
  }
  HeadVerdict verdict;
  std::size_t hosts = 0;
  std::string_view host;
  std::string_view length;
  for (std::size_t at = first_end + 2; at < head.size();) {
    const std::size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) return Refuse(400, "the head does not end");
    const std::string_view line = head.substr(at, end - at);
    at = end + 2;
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() ||
        !std::all_of(name.begin(), name.end(), IsTokenChar))
      return Refuse(400, "a header line is malformed");
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), IsFieldChar))
      return Refuse(400, "a header holds a control character");
    if (SameWord(name, "Host")) {
      ++hosts;
      host = value;
    } else if (SameWord(name, "Content-Length")) {
      if (!AllDigits(value) || (!length.empty() && length != value))
        return Refuse(400, "the Content-Length is malformed");
      length = value;
      verdict.has_body = verdict.has_body || value.find_first_not_of('0') != std::string_view::npos;
    } else if (SameWord(name, "Transfer-Encoding")) {
      verdict.has_body = true;
    }
  }
  if (hosts > 1) return Refuse(400, "a request names one Host");
  if (hosts == 0 && version == "HTTP/1.1") return Refuse(400, "the request names no Host");
  if (hosts == 1 && !AcceptsHost(host, rule))
    return Refuse(403, rule == HostRule::kLoopback
                           ? "this server answers only to localhost"
                           : "this server answers only to its addresses and localhost");
  return verdict;
}

}  // namespace vuma::web::internal
