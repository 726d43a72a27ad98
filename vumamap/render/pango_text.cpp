// Text through Pango, the same for measuring and drawing.
#include "vumamap/render/internal/pango_text.h"

#include <algorithm>
#include <memory>

#include "vumamap/render/internal/utf8_text.h"

namespace vuma::render::internal {

namespace {

void Configure(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

struct Unref {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, Unref>;

// A run of combining marks longer than any script needs (the stream-safe bound of Unicode's
// normalization) is cut there: shaping one cluster costs Pango and HarfBuzz the square of
// its length when the line is wrapped, nine seconds for a title of 50,000 marks.
constexpr int kMaxMarkRun = 30;

std::string TrimBlanks(std::string text) {
  const auto end = text.find_last_not_of(" \t");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

double Pixels(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

}  // namespace

TextShaper::TextShaper()
    : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
  Configure(m_context);
}

TextShaper::TextShaper(cairo_t* cr) : m_context(pango_cairo_create_context(cr)) {
  Configure(m_context);
}

TextShaper::~TextShaper() { g_object_unref(m_context); }

std::string ShapeableText(const std::string& text) {
  const std::string valid = ValidUtf8(text);
  std::string out;
  out.reserve(valid.size());
  int run = 0;
  const char* const end = valid.data() + valid.size();
  for (const char* p = valid.data(); p < end;) {
    const char* next = g_utf8_next_char(p);
    run = g_unichar_ismark(g_utf8_get_char(p)) ? run + 1 : 0;
    if (run <= kMaxMarkRun) out.append(p, next);
    p = next;
  }
  return out;
}

PangoLayout* TextShaper::NewLayout(const std::string& text, const Font& font) {
  PangoLayout* layout = pango_layout_new(m_context);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, kFontFamily);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(desc, font.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  const std::string shaped = ShapeableText(text);
  pango_layout_set_text(layout, shaped.data(), static_cast<int>(shaped.size()));
  return layout;
}

double TextShaper::Width(const std::string& text, const Font& font) {
  const LayoutPtr layout(NewLayout(text, font));
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return Pixels(logical.width);
}

TextBlock TextShaper::Wrap(const std::string& text, const Font& font, COLORREF color,
                           double maxWidth, double x, double top) {
  TextBlock block;
  block.text = ShapeableText(text);
  block.font = font;
  block.color = color;
  block.box = {x, top, 0, 0};
  if (block.text.empty()) return block;
  const LayoutPtr layout(NewLayout(block.text, font));
  if (maxWidth > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  PangoLayoutIter* it = pango_layout_get_iter(layout.get());
  do {
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
    TextLine out;
    out.text = TrimBlanks(block.text.substr(static_cast<std::size_t>(line->start_index),
                                            static_cast<std::size_t>(line->length)));
    if (out.text.empty()) continue;
    out.x = x;
    out.baseline = top + Pixels(pango_layout_iter_get_baseline(it));
    out.width = Width(out.text, font);
    block.box.width = std::max(block.box.width, out.width);
    block.lines.push_back(std::move(out));
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  block.box.height = block.lines.empty() ? 0 : Pixels(logical.height);
  return block;
}

void TextShaper::ShowLine(cairo_t* cr, const std::string& text, const Font& font) {
  const LayoutPtr layout(NewLayout(text, font));
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), 0));
}

void TextShaper::LinePath(cairo_t* cr, const std::string& text, const Font& font) {
  const LayoutPtr layout(NewLayout(text, font));
  pango_cairo_layout_line_path(cr, pango_layout_get_line_readonly(layout.get(), 0));
}

}  // namespace vuma::render::internal
