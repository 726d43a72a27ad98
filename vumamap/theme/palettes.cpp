// The standard palettes: the list, the lookup by name and the colours for a class count,
// from the published tables.
#include "vumamap/theme/palettes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

#include "vumamap/theme/internal/palette_tables.h"

namespace vuma::theme {

namespace {

constexpr char kBrewer[] = "ColorBrewer";
constexpr char kMatplotlib[] = "matplotlib";

// Published colours are 0xRRGGBB; the library's hold red in the low byte.
COLORREF FromRgb(std::uint32_t rgb) {
  return static_cast<COLORREF>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && !b[i];
}

template <class Table>
const Table* Named(const Table* begin, const Table* end, const char* name) {
  for (const Table* t = begin; t != end; ++t) {
    if (SameName(name, t->name)) return t;
  }
  return nullptr;
}

}  // namespace

const char* PaletteKindName(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::kDiverging:
      return "diverging";
    case PaletteKind::kQualitative:
      return "qualitative";
    case PaletteKind::kSequential:
      break;
  }
  return "sequential";
}

const std::vector<PaletteInfo>& Palettes() {
  static const std::vector<PaletteInfo> palettes = [] {
    std::vector<PaletteInfo> list;
    for (const tables::BrewerSets& s : tables::kBrewerSets)
      list.push_back({s.name, s.kind, kBrewer});
    for (const tables::BrewerList& s : tables::kBrewerLists)
      list.push_back({s.name, PaletteKind::kQualitative, kBrewer});
    for (const tables::ListedMap& m : tables::kListedMaps)
      list.push_back({m.name, PaletteKind::kSequential, kMatplotlib});
    return list;
  }();
  return palettes;
}

const PaletteInfo* FindPalette(const std::string& name) {
  for (const PaletteInfo& p : Palettes()) {
    if (SameName(name, p.name)) return &p;
  }
  return nullptr;
}

std::vector<COLORREF> PaletteColors(const PaletteInfo& palette, int classes) {
  if (classes < 1 || classes > CLegend::kMaxIntervals)
    throw std::invalid_argument("a palette gives 1 to 7 classes, not " + std::to_string(classes));
  std::vector<COLORREF> colors;
  const auto n = static_cast<std::size_t>(classes);
  if (const auto* s =
          Named(std::begin(tables::kBrewerSets), std::end(tables::kBrewerSets), palette.name)) {
    const std::uint32_t* three = s->colors;
    if (classes == 1) return {FromRgb(three[1])};
    if (classes == 2) return {FromRgb(three[0]), FromRgb(three[2])};
    const std::uint32_t* set = s->colors + tables::kBrewerSetOffset[classes];
    for (std::size_t i = 0; i < n; ++i) colors.push_back(FromRgb(set[i]));
  } else if (const auto* l = Named(std::begin(tables::kBrewerLists), std::end(tables::kBrewerLists),
                                   palette.name)) {
    for (std::size_t i = 0; i < n; ++i) colors.push_back(FromRgb(l->colors[i]));
  } else if (const auto* m = Named(std::begin(tables::kListedMaps), std::end(tables::kListedMaps),
                                   palette.name)) {
    for (int i = 0; i < classes; ++i) {
      const int entry = classes == 1 ? 0 : std::min(255, i * 256 / (classes - 1));
      colors.push_back(FromRgb(m->colors[entry]));
    }
  } else {
    throw std::invalid_argument(std::string("no palette ") + palette.name);
  }
  return colors;
}

}  // namespace vuma::theme
