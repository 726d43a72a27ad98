// The SVG back end. Drawing coordinates have y growing upward from negative
// values to 0 at the top of the frame; SVG's y grows downward, so y is negated. The paths
// hold the drawing coordinates themselves, so the picture is exact at any zoom.
#include "vumamap/render/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "vumamap/render/color_text.h"

namespace vuma::render {

namespace {

constexpr double kMargin = 20;
constexpr double kTitleHeight = 44;
constexpr double kLegendGap = 32;
constexpr double kRowHeight = 24;
constexpr double kCharWidth = 7.8;  // rough width of a 13 px sans-serif character
constexpr double kOutlineWidth = 0.7;  // in pixels of the page

std::string Num(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::round(v * 10) / 10,
                                 std::chars_format::fixed, 1);
  std::string s(buf, res.ptr);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  if (s == "-0") s = "0";
  return s;
}

struct Bounds {
  long long minX = LLONG_MAX;
  long long minY = LLONG_MAX;  // in SVG orientation (negated drawing y)
  long long maxX = LLONG_MIN;
  long long maxY = LLONG_MIN;
  bool Empty() const { return minX > maxX; }
};

Bounds BoundsOf(const Scene& scene) {
  Bounds b;
  for (const SceneArea& area : scene.areas) {
    for (const CPolygon* ring : area.rings) {
      for (int i = 0; i < ring->GetSize(); ++i) {
        const CPoint& p = ring->GetPoint(i);
        const long long x = p.x;
        const long long y = -static_cast<long long>(p.y);
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
    }
  }
  return b;
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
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

std::string RenderSvg(const Scene& scene, int mapWidth) {
  const Bounds b = BoundsOf(scene);
  const double spanX = b.Empty() ? 1.0 : std::max<double>(1.0, double(b.maxX - b.minX));
  const double spanY = b.Empty() ? 1.0 : std::max<double>(1.0, double(b.maxY - b.minY));
  const double mapW = mapWidth;
  // A tall map is held to twice its width so that the page stays readable.
  const double scale = std::min(mapW / spanX, 2.0 * mapW / spanY);
  const double drawW = spanX * scale;
  const double drawH = spanY * scale;
  const double mapX = kMargin;
  const double mapY = kMargin + kTitleHeight;

  double legendW = 0;
  const bool hasLegend = !scene.legendTitle.empty();
  if (hasLegend) {
    std::size_t longest = scene.legendTitle.size();
    for (const LegendRow& e : scene.legend)
      longest = std::max(longest, e.range.size() + std::to_string(e.count).size() + 3);
    legendW = 28 + longest * kCharWidth + 24;
  }
  const double legendX = mapX + drawW + kLegendGap;
  const double legendH = hasLegend ? 36 + kRowHeight * scene.legend.size() + 8 : 0;
  const double titleW = scene.title.size() * 10.0 + 2 * kMargin;
  const double width =
      std::max(titleW, hasLegend ? legendX + legendW + kMargin : mapX + drawW + kMargin);
  const double height = std::max(mapY + drawH, mapY + legendH) + kMargin;

  std::string svg;
  svg.reserve(1 << 16);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\" font-family=\"Arial, Helvetica, sans-serif\">\n";
  svg += "<title>" + XmlEscape(scene.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg += "<text class=\"title\" x=\"" + Num(kMargin) + "\" y=\"" + Num(kMargin + 22) +
         "\" font-size=\"20\" font-weight=\"bold\">" + XmlEscape(scene.title) + "</text>\n";

  // The paths keep the drawing coordinates (y negated); the group places them on the page.
  svg += "<g class=\"map\" transform=\"translate(" + Num(mapX) + " " + Num(mapY) + ") scale(" +
         std::to_string(scale) + ") translate(" + std::to_string(-b.minX) + " " +
         std::to_string(-b.minY) + ")\" stroke=\"" + ColorHex(scene.outline) +
         "\" stroke-width=\"" + std::to_string(kOutlineWidth / scale) +
         "\" stroke-linejoin=\"round\" fill-rule=\"evenodd\">\n";
  for (const SceneArea& area : scene.areas) {
    std::string d;
    for (const CPolygon* ring : area.rings) {
      const CPoint* last = nullptr;
      for (int i = 0; i < ring->GetSize(); ++i) {
        const CPoint& p = ring->GetPoint(i);
        if (last && *last == p) continue;
        d += (last ? "L" : "M") + std::to_string(p.x) + "," +
             std::to_string(-static_cast<long long>(p.y));
        last = &p;
      }
      if (last) d += "Z";
    }
    if (d.empty()) continue;
    svg += "<path class=\"area\" d=\"" + d + "\" fill=\"" +
           (area.filled ? ColorHex(area.fill) : std::string("none")) + "\"><title>" +
           XmlEscape(area.tooltip) + "</title></path>\n";
  }
  svg += "</g>\n";

  if (hasLegend) {
    svg += "<g class=\"legend\" font-size=\"13\">\n";
    svg += "<rect x=\"" + Num(legendX - 10) + "\" y=\"" + Num(mapY - 8) + "\" width=\"" +
           Num(legendW + 20) + "\" height=\"" + Num(legendH + 8) +
           "\" fill=\"#ffffff\" stroke=\"#999999\"/>\n";
    svg += "<text x=\"" + Num(legendX) + "\" y=\"" + Num(mapY + 14) +
           "\" font-weight=\"bold\" font-size=\"15\">" + XmlEscape(scene.legendTitle) +
           "</text>\n";
    double y = mapY + 36;
    for (const LegendRow& e : scene.legend) {
      svg += "<g class=\"entry\"><rect x=\"" + Num(legendX) + "\" y=\"" + Num(y - 12) +
             "\" width=\"20\" height=\"14\" fill=\"" + ColorHex(e.color) +
             "\" stroke=\"#444444\" stroke-width=\"0.6\"/><text x=\"" + Num(legendX + 28) +
             "\" y=\"" + Num(y) + "\">" + XmlEscape(e.range) + " (" + std::to_string(e.count) +
             ")</text></g>\n";
      y += kRowHeight;
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace vuma::render
