// The PNG encoder through libpng, its failures turned into exceptions outside libpng's
// frames (libpng leaves a failure by longjmp, which must not cross C++ objects).
#include "vumamap/render/internal/png_encoder.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "vumamap/render/cairo_writer.h"

namespace vuma::render::internal {

namespace {

// zlib's level without row filters: as small as the default with every filter tried, on
// maps, in a fifth of the time.
constexpr int kCompressionLevel = 3;

struct PngTarget {
  OutputSink* sink;
  std::exception_ptr error;
  char reason[256];
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    target->sink->Write(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    target->error = std::current_exception();
    failed = true;
  }
  if (failed) png_error(png, "the output failed");
}

void Flush(png_structp) {}

void Fail(png_structp png, png_const_charp message) {
  auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
  std::strncpy(target->reason, message, sizeof target->reason - 1);
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// Cairo's RGB24 pixel, red in bits 16-23, as the PNG's three bytes.
void RgbRow(const unsigned char* pixels, int width, png_bytep row) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t px = 0;
    std::memcpy(&px, pixels + 4 * static_cast<std::ptrdiff_t>(x), 4);
    row[3 * x] = static_cast<png_byte>(px >> 16);
    row[3 * x + 1] = static_cast<png_byte>(px >> 8);
    row[3 * x + 2] = static_cast<png_byte>(px);
  }
}

// libpng's part, false when it failed; nothing here has a destructor for longjmp to skip.
bool Encode(png_structp png, png_infop info, PngTarget* target, cairo_surface_t* surface,
            png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  png_set_write_fn(png, target, WriteBytes, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(png, info, &white);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    RgbRow(data + static_cast<std::ptrdiff_t>(y) * stride, width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

void WritePng(cairo_surface_t* surface, OutputSink& out) {
  std::vector<png_byte> row(3 * static_cast<std::size_t>(cairo_image_surface_get_width(surface)));
  PngTarget target{&out, nullptr, "cannot start a PNG"};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, Fail, Warn);
  if (png == nullptr) throw RenderError(std::string("libpng: ") + target.reason);
  png_infop info = png_create_info_struct(png);
  const bool written = info != nullptr && Encode(png, info, &target, surface, row.data());
  png_destroy_write_struct(&png, &info);
  if (target.error) std::rethrow_exception(target.error);
  if (!written) throw RenderError(std::string("libpng: ") + target.reason);
}

}  // namespace vuma::render::internal
