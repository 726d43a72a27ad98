// Text through Pango as the layout measures it and the Cairo back end draws it: one font
// family, no hinting and unrounded glyph positions, so that a line is as long at every scale
// (a PNG at any resolution, a PDF) as the layout measured it. Calls Pango and Cairo.
#pragma once

#include <string>

#include "vumamap/render/page_layout.h"

// After the library's headers: GLib defines TRUE and FALSE as macros, the platform as
// constants.
#include <pango/pangocairo.h>

namespace vuma::render::internal {

// The text as it is shaped: valid UTF-8 (ValidUtf8), and no run of more than 30 combining
// marks, the rest of a longer run dropped. Linear in the length.
VUMAMAP_API std::string ShapeableText(const std::string& text);

class VUMAMAP_API TextShaper {
 public:
  // For measuring: a context of Pango's default Cairo font map, at one pixel per unit.
  TextShaper();
  // For drawing on `cr`, at its current transformation.
  explicit TextShaper(cairo_t* cr);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // The text in `font`, its top-left corner at (x, top), wrapped at word (or, for a word
  // wider than the width, character) boundaries so that no line is longer than maxWidth;
  // 0 does not wrap. Blanks at the ends of lines are dropped.
  TextBlock Wrap(const std::string& text, const Font& font, COLORREF color, double maxWidth,
                 double x, double top);

  // The length of one line of text in `font`.
  double Width(const std::string& text, const Font& font);

  // Draws one line on the Cairo context this shaper was made for, its baseline starting at
  // the current point.
  void ShowLine(cairo_t* cr, const std::string& text, const Font& font);
  // Adds the outline of the line's glyphs to the current path, from the current point.
  void LinePath(cairo_t* cr, const std::string& text, const Font& font);

 private:
  PangoLayout* NewLayout(const std::string& text, const Font& font);

  PangoContext* m_context;
};

}  // namespace vuma::render::internal
