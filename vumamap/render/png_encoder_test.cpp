// The PNG encoder: every pixel read back as drawn, in the 8-bit RGB form Cairo's writer
// gave, at odd sizes; a surface libpng refuses raises RenderError with libpng's reason.
#include "vumamap/render/internal/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/png_test_support.h"

namespace vuma::render {
namespace {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// A pixel whose three channels differ from each other and from its neighbours'.
std::uint32_t PatternPixel(int x, int y) {
  const std::uint32_t r = static_cast<std::uint32_t>(x * 37 + y) & 0xFF;
  const std::uint32_t g = static_cast<std::uint32_t>(y * 53 + 7) & 0xFF;
  const std::uint32_t b = static_cast<std::uint32_t>(x * y + 200) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

Surface PatternSurface(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The unused byte set, which the PNG must not carry.
      const std::uint32_t px = 0xAB000000u | PatternPixel(x, y);
      std::memcpy(data + y * stride + 4 * x, &px, 4);
    }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

TEST(PngEncoder, ReadsBackEveryPixelAsAnEightBitRgbPng) {
  for (const auto& [width, height] : {std::pair{1, 1}, {37, 23}, {300, 2}, {3, 250}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Surface surface = PatternSurface(width, height);
    StringSink sink;
    internal::WritePng(surface.get(), sink);
    const std::string& bytes = sink.Bytes();
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(8, bytes[24]);  // bit depth
    EXPECT_EQ(2, bytes[25]);  // colour type: RGB, no alpha
    const rendertest::Png png(bytes);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(width, png.Width());
    ASSERT_EQ(height, png.Height());
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t px = PatternPixel(x, y);
        const COLORREF expected = ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
        if (png.At(x + 0.5, y + 0.5) != expected) ++wrong;
      }
    EXPECT_EQ(0, wrong);
  }
}

TEST(PngEncoder, ASurfaceLibpngRefusesRaisesRenderErrorWithItsReason) {
  const Surface empty(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0));
  StringSink sink;
  try {
    internal::WritePng(empty.get(), sink);
    FAIL() << "no error";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("libpng: Invalid IHDR")) << e.what();
  }
}

}  // namespace
}  // namespace vuma::render
