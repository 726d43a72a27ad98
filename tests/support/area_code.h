// The area code that a test names by the codes of its levels, from the top.
#pragma once

#include <initializer_list>

#include "vumamap/util/area_struct.h"

namespace vumatest {

inline CAreaStruct Code(std::initializer_list<LONG> levels) {
  CAreaStruct area;
  int i = 0;
  for (LONG code : levels) area.SetCode(i++, code);
  return area;
}

}  // namespace vumatest
