// The 32-bit float arithmetic of normalization, shared by CMapOb's normalization and the
// drawing frame, so that both give the same drawing point for a map point, bit for bit. Every
// step keeps its intermediate in a float; sine, cosine and arc tangent are taken in double and
// rounded back. Calls the platform's float conversion only.
#pragma once

#include <cmath>
#include <limits>

#include "vumamap/platform/float_conv.h"
#include "vumamap/platform/types.h"

namespace vuma::mapfiles {

// The float nearest to pi / 180.
constexpr float kDegToRad = 0.017453292f;
constexpr float kFrameSize = 32000.0f;

inline float SinF(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
inline float CosF(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
inline float AtanF(float v) { return static_cast<float>(std::atan(static_cast<double>(v))); }

// (v - origin) * scale, truncated toward zero: subtraction first, then the product.
inline LONG ToDrawing(float v, float origin, float scale) {
  const float offset = v - origin;
  const float scaled = offset * scale;
  return TruncToInt32(scaled);
}

// The scale that fits the longer side into the frame. A frame without extent has nothing
// to fit: a scale of 1 keeps the points finite and in their places relative to the origin.
inline float FrameScale(float width, float height) {
  const float extent = width > height ? width : height;
  if (extent == 0.0f) return 1.0f;
  const float scale = kFrameSize / extent;
  return std::isfinite(scale) ? scale : 1.0f;
}

// -atan(dy / dx): the angle by which an edge of that rise and run is turned. The quotient is
// the one IEEE division gives, without dividing by zero; an edge without a direction (both
// zero, or not a number) is not turned.
inline float EdgeAngle(float dy, float dx) {
  float quotient;
  if (dx == 0.0f) {
    if (dy == 0.0f || std::isnan(dy)) return 0.0f;
    quotient = std::copysign(std::numeric_limits<float>::infinity(), dy);
    if (std::signbit(dx)) quotient = -quotient;
  } else {
    quotient = dy / dx;
  }
  if (std::isnan(quotient)) return 0.0f;
  const float angle = AtanF(quotient);
  return -angle;
}

}  // namespace vuma::mapfiles
