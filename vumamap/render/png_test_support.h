// A PNG the render tests made, read back through Cairo to look at its pixels.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "vumamap/vumamap.h"

namespace rendertest {

// A PNG read back through Cairo.
class Png {
 public:
  explicit Png(const std::string& bytes) : m_bytes(bytes) {
    m_surface = cairo_image_surface_create_from_png_stream(&Png::Read, this);
  }
  ~Png() { cairo_surface_destroy(m_surface); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool Ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(m_surface); }
  int Height() const { return cairo_image_surface_get_height(m_surface); }

  // The colour of the pixel under a device point, red in the low byte like the library's.
  COLORREF At(double x, double y) const {
    const auto* row =
        cairo_image_surface_get_data(m_surface) +
        static_cast<std::ptrdiff_t>(std::floor(y)) * cairo_image_surface_get_stride(m_surface);
    std::uint32_t px = 0;
    std::memcpy(&px, row + 4 * static_cast<std::ptrdiff_t>(std::floor(x)), 4);
    return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
  }

 private:
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* png = static_cast<Png*>(closure);
    if (png->m_bytes.size() - png->m_at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, png->m_bytes.data() + png->m_at, length);
    png->m_at += length;
    return CAIRO_STATUS_SUCCESS;
  }

  const std::string& m_bytes;
  std::size_t m_at = 0;
  cairo_surface_t* m_surface = nullptr;
};

}  // namespace rendertest
