// Numbers as hosts print them in tables and reasons: the shortest text that reads back as
// the same value, so that a script can parse what it gets exactly. Standard library only.
#pragma once

#include <charconv>
#include <string>

namespace vuma::render {

template <class T>
std::string ShortestText(T value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace vuma::render
