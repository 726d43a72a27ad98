// Numbers as the host prints them in tables: the shortest text that reads back as the same
// value, so that a script can parse what it gets exactly.
#pragma once

#include <charconv>
#include <string>

namespace vuma::cli {

template <class T>
std::string ShortestText(T value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace vuma::cli
