// The Cairo back ends for PNG and PDF (the PNG's encoding through libpng).
#include "vumamap/render/cairo_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "vumamap/render/internal/page_drawing.h"
#include "vumamap/render/internal/pango_text.h"
#include "vumamap/render/internal/png_encoder.h"

namespace vuma::render {

namespace {

constexpr double kPdfPointsPerPixel = 72.0 / 96.0;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// Cairo's stream callback cannot let an exception through its C frames: the sink's is kept
// and raised again once Cairo has returned.
struct StreamTarget {
  OutputSink* sink;
  std::exception_ptr error;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* target = static_cast<StreamTarget*>(closure);
  if (target->error) return CAIRO_STATUS_WRITE_ERROR;
  try {
    target->sink->Write(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    target->error = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const StreamTarget* target) {
  if (target && target->error) std::rethrow_exception(target->error);
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(cairo_status_to_string(status));
}

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                       ((c >> 16) & 0xFF) / 255.0);
}

class CairoCanvas : public internal::Canvas {
 public:
  // `cr` already scaled to page pixels.
  explicit CairoCanvas(cairo_t* cr) : m_cr(cr), m_text(cr) {}

  void Background(COLORREF color) override {
    SetColor(m_cr, color);
    cairo_paint(m_cr);
  }

  void BeginGroup(const char*) override {}
  void EndGroup() override {}

  void Text(const TextBlock& block, const char*) override {
    if (block.halo) {
      cairo_save(m_cr);
      SetColor(m_cr, *block.halo);
      cairo_set_line_width(m_cr, kHaloWidth);
      cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
      for (const TextLine& line : block.lines) {
        cairo_move_to(m_cr, line.x, line.baseline);
        m_text.LinePath(m_cr, line.text, block.font);
      }
      cairo_stroke(m_cr);
      cairo_restore(m_cr);
    }
    SetColor(m_cr, block.color);
    for (const TextLine& line : block.lines) {
      cairo_move_to(m_cr, line.x, line.baseline);
      m_text.ShowLine(m_cr, line.text, block.font);
    }
  }

  void Box(const Rect& box, COLORREF fill, COLORREF stroke, double strokeWidth) override {
    cairo_rectangle(m_cr, box.x, box.y, box.width, box.height);
    SetColor(m_cr, fill);
    cairo_fill_preserve(m_cr);
    SetColor(m_cr, stroke);
    cairo_set_line_width(m_cr, strokeWidth);
    cairo_stroke(m_cr);
  }

  void BeginMap(const MapFrame& frame, COLORREF outline, double outlineWidth) override {
    m_frame = frame;
    m_outline = outline;
    m_outlineWidth = outlineWidth;
    cairo_save(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(m_cr, outlineWidth);
    // No outline hides the seams between fills.
    if (outlineWidth <= 0) cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
  }

  void Area(const SceneArea& area) override {
    cairo_new_path(m_cr);
    internal::ForEachRing(area, [&](const CPoint* points, int n) { AddRing(points, n); });
    if (area.filled) {
      SetColor(m_cr, area.fill);
      cairo_fill_preserve(m_cr);
    }
    if (m_outlineWidth > 0) {
      SetColor(m_cr, m_outline);
      cairo_stroke(m_cr);
    }
    cairo_new_path(m_cr);
  }

  void Borders(const std::vector<std::shared_ptr<const Outline>>& outlines, COLORREF color,
               double width) override {
    cairo_new_path(m_cr);
    for (const std::shared_ptr<const Outline>& outline : outlines) {
      for (const Ring& ring : *outline)
        AddRing(ring.points.data(), static_cast<int>(ring.points.size()));
    }
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
    cairo_set_line_width(m_cr, m_outlineWidth);
  }

  void Lines(const std::vector<Polyline>& lines, COLORREF color, double width) override {
    cairo_new_path(m_cr);
    for (const Polyline& line : lines) AddPoints(line.data(), static_cast<int>(line.size()));
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
    cairo_set_line_width(m_cr, m_outlineWidth);
  }

  void EndMap() override { cairo_restore(m_cr); }

 private:
  // An open line of drawing points on the current path, in page coordinates.
  void AddPoints(const CPoint* points, int n) {
    for (int i = 0; i < n; ++i) {
      const double x = m_frame.PageX(points[i].x);
      const double y = m_frame.PageY(points[i].y);
      if (i == 0)
        cairo_move_to(m_cr, x, y);
      else
        cairo_line_to(m_cr, x, y);
    }
  }

  // One closed ring on the current path, in page coordinates.
  void AddRing(const CPoint* points, int n) {
    AddPoints(points, n);
    if (n > 0) cairo_close_path(m_cr);
  }

  cairo_t* m_cr;
  internal::TextShaper m_text;
  MapFrame m_frame;
  COLORREF m_outline = 0;
  double m_outlineWidth = 0;
};

void Draw(cairo_t* cr, double scale, const Scene& scene, const PageLayout& layout) {
  cairo_scale(cr, scale, scale);
  CairoCanvas canvas(cr);
  internal::DrawPage(scene, layout, canvas);
}

}  // namespace

void RenderPng(const Scene& scene, const PageLayout& layout, double dpi, OutputSink& out) {
  const double scale = dpi / 96.0;
  const long long width = std::max(1LL, std::llround(layout.width * scale));
  const long long height = std::max(1LL, std::llround(layout.height * scale));
  if (width > kMaxPngSide || height > kMaxPngSide)
    throw theme::SettingError("a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is larger than " + std::to_string(kMaxPngSide) +
                       " pixels on a side");
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                      static_cast<int>(height)));
  Check(cairo_surface_status(surface.get()), nullptr);
  {
    const ContextPtr cr(cairo_create(surface.get()));
    Draw(cr.get(), scale, scene, layout);
    Check(cairo_status(cr.get()), nullptr);
  }
  cairo_surface_flush(surface.get());
  internal::WritePng(surface.get(), out);
}

void RenderPdf(const Scene& scene, const PageLayout& layout, OutputSink& out) {
  StreamTarget target{&out, nullptr};
  const SurfacePtr surface(cairo_pdf_surface_create_for_stream(
      WriteToSink, &target, layout.width * kPdfPointsPerPixel, layout.height * kPdfPointsPerPixel));
  Check(cairo_surface_status(surface.get()), &target);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 layout.title.text.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "vumamap");
  {
    const ContextPtr cr(cairo_create(surface.get()));
    Draw(cr.get(), kPdfPointsPerPixel, scene, layout);
    cairo_show_page(cr.get());
    Check(cairo_status(cr.get()), &target);
  }
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), &target);
}

}  // namespace vuma::render
