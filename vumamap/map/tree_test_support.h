// Test helpers of the area tree: a tree written as a short text that a test compares.
#pragma once

#include <string>

#include "tests/support/test_support.h"
#include "vumamap/map/map_ob.h"

namespace maptest {

// The tree under a node, as "name(child child ...)", with the polygon count after a '/'.
inline std::string Shape(const CMapOb& node) {
  std::string s = vumatest::Utf8(node.GetName());
  if (node.GetNumPolygons() > 0) s += "/" + std::to_string(node.GetNumPolygons());
  if (node.GetNumChildren() == 0) return s;
  s += "(";
  for (int i = 0; i < node.GetNumChildren(); ++i) {
    if (i > 0) s += " ";
    s += Shape(*node.GetChild(i));
  }
  return s + ")";
}

}  // namespace maptest
