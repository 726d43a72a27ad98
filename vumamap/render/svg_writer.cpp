// The SVG back end. Drawing coordinates have y growing upward from negative values to 0 at
// the top of the frame; SVG's y grows downward, so the paths hold y negated and the map's
// group places them on the page by the layout's frame.
#include "vumamap/render/svg_writer.h"

#include <charconv>
#include <cmath>

#include "vumamap/theme/color_text.h"
#include "vumamap/render/internal/page_drawing.h"
#include "vumamap/render/internal/utf8_text.h"

namespace vuma::render {

namespace {

// A page length: two decimals at most, no trailing zeros.
std::string Num(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::round(v * 100) / 100,
                                 std::chars_format::fixed, 2);
  std::string s(buf, res.ptr);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// A number that must keep its precision (a scale).
std::string Exact(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

class SvgCanvas : public internal::Canvas {
 public:
  SvgCanvas(OutputSink& out, const PageLayout& layout) : m_out(out) {
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" + Num(layout.width) + "\" height=\"" + Num(layout.height) +
        "\" viewBox=\"0 0 " + Num(layout.width) + " " + Num(layout.height) +
        "\" font-family=\"" + std::string(kFontFamily) + ", Verdana, sans-serif\">\n<title>" +
        XmlEscape(layout.title.text) + "</title>\n");
  }

  void Background(COLORREF color) override {
    Put("<rect width=\"100%\" height=\"100%\" fill=\"" + theme::ColorHex(color) + "\"/>\n");
  }

  void BeginGroup(const char* role) override {
    Put(std::string("<g class=\"") + role + "\">\n");
  }
  void EndGroup() override { Put("</g>\n"); }

  void Text(const TextBlock& block, const char* role) override {
    for (const TextLine& line : block.lines) {
      std::string s = "<text";
      if (role) s += std::string(" class=\"") + role + "\"";
      s += " x=\"" + Num(line.x) + "\" y=\"" + Num(line.baseline) + "\" font-size=\"" +
           Num(block.font.size) + "\"";
      if (block.font.bold) s += " font-weight=\"bold\"";
      if (block.color != 0) s += " fill=\"" + theme::ColorHex(block.color) + "\"";
      if (block.halo)
        s += " stroke=\"" + theme::ColorHex(*block.halo) + "\" stroke-width=\"" + Num(kHaloWidth) +
             "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
      Put(s + ">" + XmlEscape(line.text) + "</text>\n");
    }
  }

  void Box(const Rect& box, COLORREF fill, COLORREF stroke, double strokeWidth) override {
    Put("<rect x=\"" + Num(box.x) + "\" y=\"" + Num(box.y) + "\" width=\"" + Num(box.width) +
        "\" height=\"" + Num(box.height) + "\" fill=\"" + theme::ColorHex(fill) + "\" stroke=\"" +
        theme::ColorHex(stroke) + "\" stroke-width=\"" + Num(strokeWidth) + "\"/>\n");
  }

  void BeginMap(const MapFrame& frame, COLORREF outline, double outlineWidth) override {
    m_scale = frame.scale;
    std::string s = "<g class=\"map\" transform=\"translate(" + Num(frame.box.x) + " " +
                    Num(frame.box.y) + ") scale(" + Exact(frame.scale) + ") translate(" +
                    Exact(-frame.left) + " " + Exact(frame.top) + ")\" fill-rule=\"evenodd\"";
    if (outlineWidth > 0)
      s += " stroke=\"" + theme::ColorHex(outline) + "\" stroke-width=\"" +
           Exact(outlineWidth / frame.scale) + "\" stroke-linejoin=\"round\"";
    else
      s += " shape-rendering=\"crispEdges\"";  // no outline hides the seams between fills
    Put(s + ">\n");
  }

  // The element is made in one text kept from area to area, its numbers written in place:
  // an area of many points makes no text of its own per number.
  void Area(const SceneArea& area) override {
    std::string& s = m_element;
    s.assign("<path class=\"area\" d=\"");
    const std::size_t start = s.size();
    const bool relative = area.detail != nullptr;
    internal::ForEachRing(area, [&](const CPoint* points, int n) { AddRing(s, points, n, relative); });
    if (s.size() == start) return;
    s += "\" fill=\"";
    s += area.filled ? theme::ColorHex(area.fill) : std::string("none");
    s += "\"><title>";
    s += XmlEscape(area.tooltip);
    s += "</title></path>\n";
    Put(s);
  }

  void Borders(const std::vector<std::shared_ptr<const Outline>>& outlines, COLORREF color,
               double width) override {
    Put("<g class=\"borders\" fill=\"none\" stroke=\"" + theme::ColorHex(color) + "\" stroke-width=\"" +
        Exact(width / m_scale) + "\">\n");
    for (const std::shared_ptr<const Outline>& outline : outlines) {
      std::string d;
      for (const Ring& ring : *outline)
        AddRing(d, ring.points.data(), static_cast<int>(ring.points.size()));
      if (!d.empty()) Put("<path class=\"border\" d=\"" + d + "\"/>\n");
    }
    Put("</g>\n");
  }

  void Lines(const std::vector<Polyline>& lines, COLORREF color, double width) override {
    std::string d;
    for (const Polyline& line : lines) AddLine(d, line);
    Put("<g class=\"graticule\" fill=\"none\" stroke=\"" + theme::ColorHex(color) +
        "\" stroke-width=\"" + Exact(width / m_scale) + "\">\n<path d=\"" + d + "\"/>\n</g>\n");
  }

  void EndMap() override { Put("</g>\n"); }

  void Finish() { Put("</svg>\n"); }

 private:
  void Put(const std::string& text) { m_out.Write(text.data(), text.size()); }

  // One closed ring appended to path data, y negated, repeated points left out. The numbers
  // are written with to_chars into room made for the whole ring ("L", a 32-bit x, ",", a
  // negated 32-bit y: at most 24 characters a point, an "l" and the "Z"), the rest cut off
  // after. Relative, each point after the first is its step from the one before, after one "l",
  // the pairs parted by a blank or by the sign of what follows: a ring simplified to its
  // picture's detail takes short steps, so its path is about half as long.
  static void AddRing(std::string& d, const CPoint* points, int n, bool relative = false) {
    if (n <= 0) return;
    const std::size_t start = d.size();
    d.resize(start + 24 * static_cast<std::size_t>(n) + 2);
    char* out = &d[start];
    char* const limit = d.data() + d.size();
    const CPoint* last = nullptr;
    for (int i = 0; i < n; ++i) {
      const CPoint& p = points[i];
      if (last && *last == p) continue;
      if (relative && last) {
        const long long dx = static_cast<long long>(p.x) - last->x;
        const long long dy = static_cast<long long>(last->y) - p.y;
        if (out[-1] != 'l' && dx >= 0) *out++ = ' ';
        out = std::to_chars(out, limit, dx).ptr;
        if (dy >= 0) *out++ = ',';
        out = std::to_chars(out, limit, dy).ptr;
        last = &p;
        continue;
      }
      *out++ = last ? 'L' : 'M';
      out = std::to_chars(out, limit, p.x).ptr;
      *out++ = ',';
      out = std::to_chars(out, limit, -static_cast<long long>(p.y)).ptr;
      if (relative) *out++ = 'l';
      last = &p;
    }
    if (relative && out[-1] == 'l') --out;
    *out++ = 'Z';
    d.resize(static_cast<std::size_t>(out - d.data()));
  }

  // One open line appended to path data, y negated.
  static void AddLine(std::string& d, const Polyline& line) {
    char buf[32];
    for (std::size_t i = 0; i < line.size(); ++i) {
      d += i == 0 ? 'M' : 'L';
      d.append(buf, std::to_chars(buf, buf + sizeof buf, line[i].x).ptr);
      d += ',';
      d.append(buf, std::to_chars(buf, buf + sizeof buf, -static_cast<long long>(line[i].y)).ptr);
    }
  }

  OutputSink& m_out;
  std::string m_element;
  double m_scale = 1;  // the map's, page pixels per drawing unit
};

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : internal::ValidUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab and line feed are not allowed in XML.
        if (c < 0x20 && c != '\t' && c != '\n') break;
        out += static_cast<char>(c);
    }
  }
  return out;
}

void RenderSvg(const Scene& scene, const PageLayout& layout, OutputSink& out) {
  SvgCanvas canvas(out, layout);
  internal::DrawPage(scene, layout, canvas);
  canvas.Finish();
}

}  // namespace vuma::render
