// Fixed-width names of the platform's basic value types, the integer point and rectangle
// and the opaque handle types that the library keeps for its host.
#pragma once

#include <cstdint>

#include "vumamap/platform/api.h"

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using COLORREF = std::uint32_t;
using SCODE = std::int32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A host's tree-view item; the library stores it and never looks inside.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

struct VUMAMAP_API CPoint {
  LONG x = 0;
  LONG y = 0;

  CPoint() = default;
  CPoint(LONG xValue, LONG yValue) : x(xValue), y(yValue) {}

  bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const CPoint& other) const { return !(*this == other); }
};

struct VUMAMAP_API CRect {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;

  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}

  // Computed wide so that no pair of 32-bit edges overflows.
  LONG Width() const { return static_cast<LONG>(static_cast<LONGLONG>(right) - left); }
  LONG Height() const { return static_cast<LONG>(static_cast<LONGLONG>(bottom) - top); }
  void SetRect(LONG l, LONG t, LONG r, LONG b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }

  bool operator==(const CRect& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
  }
  bool operator!=(const CRect& other) const { return !(*this == other); }
};
