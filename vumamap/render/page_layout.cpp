// The page layout: text measured through Pango, the legend sized to its rows, the map fitted
// beside or below it.
#include "vumamap/render/page_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vumamap/render/internal/map_cover.h"
#include "vumamap/render/internal/pango_text.h"
#include "vumamap/render/labels.h"
#include "vumamap/theme/palettes.h"

namespace vuma::render {

namespace {

using internal::TextShaper;

constexpr double kGap = 16;         // between the blocks of the page
constexpr double kSubtitleGap = 4;  // between the title and the subtitle
constexpr Font kTitleFont{22, true};
constexpr double kSmallestTitle = 14;
constexpr std::size_t kTitleLines = 2;  // a longer title shrinks, down to kSmallestTitle
constexpr Font kSubtitleFont{15, false};
constexpr Font kSourceFont{11, false};
constexpr Font kHeadingFont{14, true};
constexpr Font kEntryFont{13, false};
constexpr COLORREF kTextColor = 0x000000;
constexpr COLORREF kSubtitleColor = 0x333333;
constexpr COLORREF kSourceColor = 0x555555;
constexpr Font kLabelFont{10, false};
constexpr COLORREF kLightLabelColor = 0xFFFFFF;  // on dark fills
constexpr COLORREF kLightHaloColor = 0xFFFFFF;  // round dark text
constexpr COLORREF kDarkHaloColor = 0x333333;   // round light text

constexpr Font kScaleFont{11, false};
constexpr double kBarHeight = 4;
constexpr double kBarInset = 8;     // from the map's corner
constexpr double kBarPadding = 4;   // inside the bar's backing
constexpr double kBarTextGap = 2;   // between the text and the bar
constexpr double kBarShare = 0.25;  // of the map's width, the longest bar

constexpr double kPadding = 10;  // inside the legend's frame
constexpr double kSwatchWidth = 22;
constexpr double kSwatchHeight = 15;
constexpr double kSwatchStep = 24;  // from one swatch of a row to the next
constexpr double kSwatchGap = 8;    // between the swatches and the text
constexpr double kHeadingGap = 8;
constexpr double kRowGap = 6;
constexpr double kColumnGap = 24;
constexpr double kLegendShare = 0.4;  // of the width, the most a legend beside the map takes

constexpr double kSmallestMap = 40;  // on either side, in pixels
// Without a page height, the map may be this many times as tall as the page is wide.
constexpr double kTallestMap = 1.25;

struct Bounds {
  double minX = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  bool Empty() const { return minX > maxX; }
  double SpanX() const { return std::max(1.0, maxX - minX); }
  double SpanY() const { return std::max(1.0, maxY - minY); }
};

Bounds MapBounds(const Scene& scene) {
  DrawingExtent e;
  for (const SceneArea& area : scene.areas) {
    for (const CPolygon* ring : area.rings) e.Add(*ring);
  }
  Bounds b;
  if (!e.Empty()) {
    b.minX = static_cast<double>(e.minX);
    b.maxX = static_cast<double>(e.maxX);
    b.minY = static_cast<double>(e.minY);
    b.maxY = static_cast<double>(e.maxY);
  }
  for (const auto& frame : scene.insetFrames) {
    for (const Ring& ring : *frame) {
      for (const CPoint& p : ring.points) {
        b.minX = std::min(b.minX, double(p.x));
        b.maxX = std::max(b.maxX, double(p.x));
        b.minY = std::min(b.minY, double(p.y));
        b.maxY = std::max(b.maxY, double(p.y));
      }
    }
  }
  return b;
}

void Offset(Rect& r, double dx, double dy) {
  r.x += dx;
  r.y += dy;
}

void Offset(TextBlock& block, double dx, double dy) {
  Offset(block.box, dx, dy);
  for (TextLine& line : block.lines) {
    line.x += dx;
    line.baseline += dy;
  }
}

void Offset(LegendFrame& legend, double dx, double dy) {
  Offset(legend.box, dx, dy);
  Offset(legend.heading, dx, dy);
  for (LegendEntry& e : legend.entries) {
    for (Swatch& s : e.swatches) Offset(s.box, dx, dy);
    Offset(e.text, dx, dy);
  }
}

TextBlock FitTitle(TextShaper& shaper, const std::string& text, double width, double x, double y) {
  for (double size = kTitleFont.size;; size -= 1) {
    TextBlock b = shaper.Wrap(text, {size, true}, kTextColor, width, x, y);
    if (b.lines.size() <= kTitleLines || size <= kSmallestTitle) return b;
  }
}

struct LegendItem {
  std::vector<COLORREF> colors;
  std::string text;
};

// The legend with its top-left corner at (0, 0), no wider than maxWidth where its entries
// allow, the entries in as many columns (at most maxColumns) as fit.
LegendFrame BuildLegend(TextShaper& shaper, const std::string& heading,
                        const std::vector<LegendItem>& items, double maxWidth, int maxColumns) {
  std::size_t swatches = 1;
  double textWidth = 0;
  for (const LegendItem& item : items) {
    swatches = std::max(swatches, item.colors.size());
    textWidth = std::max(textWidth, shaper.Width(item.text, kEntryFont));
  }
  const double textX = (swatches - 1) * kSwatchStep + kSwatchWidth + kSwatchGap;
  const double inner = std::max(1.0, maxWidth - 2 * kPadding);
  const double entryWidth = textX + std::min(textWidth, std::max(1.0, inner - textX));
  const int n = static_cast<int>(items.size());
  const int fit = static_cast<int>((inner + kColumnGap) / (entryWidth + kColumnGap));
  const int columns = std::max(1, std::min({fit, maxColumns, n}));
  const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  const double entriesWidth = columns * entryWidth + (columns - 1) * kColumnGap;
  const double headingWidth =
      std::max(entriesWidth, std::min(shaper.Width(heading, kHeadingFont), inner));

  LegendFrame legend;
  legend.heading = shaper.Wrap(heading, kHeadingFont, kTextColor, headingWidth, kPadding, kPadding);
  double y = kPadding + legend.heading.box.height;
  if (!legend.heading.lines.empty() && n > 0) y += kHeadingGap;
  for (int row = 0; row < rows; ++row) {
    double rowHeight = kSwatchHeight;
    for (int col = 0; col < columns && row * columns + col < n; ++col) {
      const LegendItem& item = items[static_cast<std::size_t>(row * columns + col)];
      const double x = kPadding + col * (entryWidth + kColumnGap);
      LegendEntry entry;
      entry.text = shaper.Wrap(item.text, kEntryFont, kTextColor, entryWidth - textX, x + textX, y);
      const double lineHeight = entry.text.lines.empty()
                                    ? kSwatchHeight
                                    : entry.text.box.height / entry.text.lines.size();
      const double swatchY = y + std::max(0.0, (lineHeight - kSwatchHeight) / 2);
      for (std::size_t i = 0; i < item.colors.size(); ++i)
        entry.swatches.push_back(
            {{x + i * kSwatchStep, swatchY, kSwatchWidth, kSwatchHeight}, item.colors[i]});
      rowHeight = std::max(rowHeight, entry.text.box.height);
      legend.entries.push_back(std::move(entry));
    }
    y += rowHeight + (row + 1 < rows ? kRowGap : 0);
  }
  legend.box = {0, 0, headingWidth + 2 * kPadding, y + kPadding};
  return legend;
}

std::vector<LegendItem> LegendItems(const Scene& scene) {
  std::vector<LegendItem> items;
  for (const theme::LegendRow& row : scene.legend)
    items.push_back({{row.color}, row.range + " (" + std::to_string(row.count) + ")"});
  return items;
}

// The title and subtitle from the top margin down; returns where the next block starts.
double LayoutHeader(TextShaper& shaper, const std::string& title, const std::string& subtitle,
                    double contentWidth, PageLayout& out) {
  double y = kPageMargin;
  out.title = FitTitle(shaper, title, contentWidth, kPageMargin, y);
  y = out.title.box.Bottom();
  if (!subtitle.empty()) {
    if (!out.title.lines.empty()) y += kSubtitleGap;
    out.subtitle =
        shaper.Wrap(subtitle, kSubtitleFont, kSubtitleColor, contentWidth, kPageMargin, y);
    y = out.subtitle.box.Bottom();
  }
  return y > kPageMargin ? y + kGap : y;
}

// Black on a light fill, white on a dark one (by its luminance).
COLORREF LabelColor(const SceneArea& area) {
  if (!area.filled) return kTextColor;
  const double luminance = 0.299 * (area.fill & 0xFF) + 0.587 * ((area.fill >> 8) & 0xFF) +
                           0.114 * ((area.fill >> 16) & 0xFF);
  return luminance < 128 ? kLightLabelColor : kTextColor;
}

// The labels of the scene's areas that fit, placed on the map's frame.
std::vector<TextBlock> LayoutLabels(TextShaper& shaper, const Scene& scene, const MapFrame& map) {
  std::vector<LabelRequest> requests;
  std::vector<const SceneArea*> labelled;  // null for an upper level's label
  for (const Scene::UpperLabel& upper : scene.upperLabels) {
    requests.push_back({upper.outline.get(), {}, upper.text});
    labelled.push_back(nullptr);
  }
  for (const SceneArea& area : scene.areas) {
    if (area.label.empty()) continue;
    // An area with an outline is labelled in it; its rings are those of its sub-areas.
    requests.push_back(
        {area.outline.get(), area.outline ? std::vector<const CPolygon*>() : area.rings,
         area.label});
    labelled.push_back(&area);
  }
  std::vector<TextBlock> blocks;
  if (requests.empty()) return blocks;
  auto block = [&](const std::string& text, COLORREF color, bool upper) {
    Font font = kLabelFont;
    font.bold = upper;
    return shaper.Wrap(text, font, color, 0, 0, 0);
  };
  const std::size_t uppers = scene.upperLabels.size();
  const std::vector<Label> labels =
      PlaceLabels(requests, 1 / map.scale, [&](const std::string& text) {
        // Measured bold when some label is bold: a box no smaller than its text.
        const TextBlock b = block(text, kTextColor, uppers > 0);
        return TextSize{b.box.width, b.box.height};
      });
  for (const Label& label : labels) {
    const SceneArea* area = labelled[label.request];
    const COLORREF color = area ? LabelColor(*area) : kTextColor;
    TextBlock b = block(label.text, color, area == nullptr);
    // A halo of the other end of the grey scale keeps the text apart from any fill.
    b.halo = color == kLightLabelColor ? kDarkHaloColor : kLightHaloColor;
    Offset(b, map.PageX(label.x) - b.box.width / 2, map.PageY(label.y) - b.box.height / 2);
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// The scale bar of the longest round length at most kBarShare of the map wide, its backing's
// top left corner at (0, 0).
ScaleBarFrame BuildScaleBar(TextShaper& shaper, const ScaleBarFacts& facts, const MapFrame& map) {
  const double unitKm = facts.unit == theme::DistanceUnit::kMile ? kKilometresPerMile : 1.0;
  const double unitsPerPixel = facts.kmPerUnit / map.scale / unitKm;
  ScaleBarFrame f;
  f.length = RoundLength(kBarShare * map.box.width * unitsPerPixel);
  const double barWidth = f.length / unitsPerPixel;
  f.text = shaper.Wrap(LengthText(f.length, facts.unit), kScaleFont, kTextColor, 0, 0, 0);
  const double width = std::max(barWidth, f.text.box.width) + 2 * kBarPadding;
  const double height = f.text.box.height + kBarTextGap + kBarHeight + 2 * kBarPadding;
  f.backing = {0, 0, width, height};
  Offset(f.text, kBarPadding, kBarPadding);
  f.bar = {kBarPadding, f.text.box.Bottom() + kBarTextGap, barWidth, kBarHeight};
  return f;
}

void Offset(ScaleBarFrame& f, double dx, double dy) {
  Offset(f.backing, dx, dy);
  Offset(f.bar, dx, dy);
  Offset(f.text, dx, dy);
}

// The bar moved into the first bottom corner of the map (left, then right) where it hides no
// area and no inset; false, and the bar left where it was, when neither is clear.
bool PlaceInCorner(const Scene& scene, const MapFrame& map, ScaleBarFrame& bar) {
  const double y = map.box.Bottom() - kBarInset - bar.backing.height;
  for (const double x : {map.box.x + kBarInset, map.box.Right() - kBarInset - bar.backing.width}) {
    const Rect place{x, y, bar.backing.width, bar.backing.height};
    if (!internal::CoversInset(scene, map, place) && !internal::CoversArea(scene, map, place)) {
      Offset(bar, x - bar.backing.x, y - bar.backing.y);
      return true;
    }
  }
  return false;
}

// What the map and the legend need from the rest of the page to be placed.
struct BodyInput {
  Bounds bounds;
  bool hasMap = false;
  bool hasLegend = false;
  LegendFrame beside;  // its top left corner at (0, 0)
  LegendFrame below;
  double contentWidth = 0;
  double top = 0;        // where the body starts
  double available = 0;  // its height at most
  bool fixed = false;    // a page of a given height: the body centred in it
};

// The map and the legend placed on the page.
struct Body {
  bool fits = false;  // the map is at least kSmallestMap on each side, or the legend fits
  MapFrame map;
  LegendFrame legend;
  double bottom = 0;
};

// The map fitted beside the legend or above it, whichever leaves it larger, with a strip
// `strip` tall kept free under the map.
Body PlaceBody(const BodyInput& in, double strip) {
  const double spanX = in.bounds.SpanX();
  const double spanY = in.bounds.SpanY();
  // The scale of the map in a box, 0 when the box is too small for it.
  auto scaleIn = [&](double w, double h) {
    h -= strip;
    if (w < kSmallestMap || h < kSmallestMap) return 0.0;
    return std::min(w / spanX, h / spanY);
  };
  double besideScale = 0;
  double belowScale = 0;
  if (!in.hasLegend) {
    belowScale = scaleIn(in.contentWidth, in.available);
  } else if (in.hasMap) {
    if (in.beside.box.height <= in.available)
      besideScale = scaleIn(in.contentWidth - in.beside.box.width - kGap, in.available);
    belowScale = scaleIn(in.contentWidth, in.available - in.below.box.height - kGap);
  }
  Body body;
  const double legendOnly = in.hasLegend ? in.below.box.height : 0;
  body.fits = in.hasMap ? besideScale > 0 || belowScale > 0 : legendOnly <= in.available;
  const bool sideBySide = in.hasLegend && besideScale >= belowScale && besideScale > 0;
  const double scale = sideBySide ? besideScale : belowScale;
  const double mapW = in.hasMap ? spanX * scale : 0;
  const double mapH = in.hasMap ? spanY * scale : 0;
  const double mapBlock = in.hasMap ? mapH + strip : 0;
  body.legend = sideBySide ? in.beside : in.below;
  const Rect& legend = body.legend.box;
  double groupW = 0;
  double groupH = 0;
  if (sideBySide) {
    groupW = mapW + kGap + legend.width;
    groupH = std::max(mapBlock, legend.height);
  } else {
    groupW = std::max(mapW, in.hasLegend ? legend.width : 0);
    groupH = mapBlock + (in.hasLegend ? legend.height + (in.hasMap ? kGap : 0) : 0);
  }
  const double y = in.fixed ? in.top + (in.available - groupH) / 2 : in.top;
  const double x = kPageMargin + (in.contentWidth - groupW) / 2;
  if (in.hasMap) {
    const double mapX = sideBySide ? x : kPageMargin + (in.contentWidth - mapW) / 2;
    body.map.box = {mapX, y, mapW, mapH};
    body.map.scale = scale;
    body.map.left = in.bounds.minX;
    body.map.top = in.bounds.maxY;
  }
  if (in.hasLegend) {
    if (sideBySide)
      Offset(body.legend, x + mapW + kGap, y);
    else
      Offset(body.legend, kPageMargin + (in.contentWidth - legend.width) / 2,
             y + mapBlock + (in.hasMap ? kGap : 0));
  }
  body.bottom = y + groupH;
  return body;
}

// The scale bar in a bottom corner of the map where it hides nothing; where both would hide
// an area or an inset, in a strip under the map (the map a little smaller when the page's
// height is given), unless the page has no room for the strip.
void LayoutScaleBar(TextShaper& shaper, const Scene& scene, const BodyInput& in, Body& body,
                    PageLayout& out) {
  out.hasScaleBar = true;
  out.scaleBar = BuildScaleBar(shaper, *scene.scaleBar, body.map);
  if (PlaceInCorner(scene, body.map, out.scaleBar)) return;
  Body below = PlaceBody(in, kBarInset + out.scaleBar.backing.height);
  if (below.fits) {
    body = below;
    out.scaleBar = BuildScaleBar(shaper, *scene.scaleBar, body.map);
    Offset(out.scaleBar, body.map.box.x, body.map.box.Bottom() + kBarInset);
  } else {
    Offset(out.scaleBar, body.map.box.x + kBarInset,
           body.map.box.Bottom() - kBarInset - out.scaleBar.backing.height);
  }
}

std::string Pixels(double v) { return std::to_string(static_cast<long long>(std::ceil(v))); }

}  // namespace

PageLayout LayoutPage(const Scene& scene, const theme::Page& page) {
  PageLayout out;
  out.width = std::ceil(page.width);
  out.background = scene.background;
  TextShaper shaper;
  BodyInput in;
  in.contentWidth = out.width - 2 * kPageMargin;
  in.top = LayoutHeader(shaper, scene.title, scene.subtitle, in.contentWidth, out);
  out.source =
      shaper.Wrap(scene.source, kSourceFont, kSourceColor, in.contentWidth, kPageMargin, 0);
  const double footer = out.source.lines.empty() ? 0 : kGap + out.source.box.height;

  in.bounds = MapBounds(scene);
  in.hasMap = out.hasMap = !in.bounds.Empty();
  in.hasLegend = out.hasLegend = !scene.legendTitle.empty();
  const std::vector<LegendItem> items = LegendItems(scene);
  in.beside = BuildLegend(shaper, scene.legendTitle, items, kLegendShare * in.contentWidth, 1);
  in.below = BuildLegend(shaper, scene.legendTitle, items, in.contentWidth,
                         std::max<int>(1, static_cast<int>(items.size())));
  in.fixed = page.height > 0;
  in.available = in.fixed ? page.height - kPageMargin - in.top - footer
                          : std::max(kTallestMap * in.contentWidth, in.beside.box.height);
  Body body = PlaceBody(in, 0);
  if (!body.fits)
    throw theme::SettingError(
        "a page " + Pixels(page.height) + " pixels tall has no room for the map and its " +
        "legend: it needs at least " +
        Pixels(in.top + (out.hasMap ? kSmallestMap : 0) +
               (out.hasMap && out.hasLegend ? kGap : 0) +
               (out.hasLegend ? in.below.box.height : 0) + footer + kPageMargin));
  if (out.hasMap && scene.scaleBar) LayoutScaleBar(shaper, scene, in, body, out);
  out.map = body.map;
  out.legend = body.legend;
  if (out.hasMap) out.labels = LayoutLabels(shaper, scene, out.map);
  out.height = in.fixed ? std::ceil(page.height) : std::ceil(body.bottom + footer + kPageMargin);
  Offset(out.source, 0, out.height - kPageMargin - out.source.box.height);
  return out;
}

PageLayout LayoutSwatchSheet(int classes, const theme::Page& page) {
  PageLayout out;
  out.width = std::ceil(page.width);
  const double contentWidth = out.width - 2 * kPageMargin;
  TextShaper shaper;
  const double top = LayoutHeader(
      shaper, "Standard palettes, " + std::to_string(classes) + " classes", "", contentWidth, out);
  std::vector<LegendItem> items;
  for (const theme::PaletteInfo& p : theme::Palettes())
    items.push_back({theme::PaletteColors(p, classes),
                     std::string(p.name) + " (" + theme::PaletteKindName(p.kind) + ", " + p.family + ")"});
  out.hasLegend = true;
  out.legend = BuildLegend(shaper, "", items, contentWidth, static_cast<int>(items.size()));
  Offset(out.legend, kPageMargin + (contentWidth - out.legend.box.width) / 2, top);
  const double needed = std::ceil(out.legend.box.Bottom() + kPageMargin);
  if (page.height > 0 && page.height < needed)
    throw theme::SettingError("a page " + Pixels(page.height) +
                       " pixels tall has no room for the "
                       "palettes: it needs at least " +
                       Pixels(needed));
  out.height = page.height > 0 ? std::ceil(page.height) : needed;
  return out;
}

}  // namespace vuma::render
