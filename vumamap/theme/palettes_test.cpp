// The standard palettes against the colours their authors publish, their lookup by name, and
// the class counts they refuse.
#include "vumamap/theme/palettes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vumamap/theme/color_text.h"

namespace {

using vuma::theme::ColorHex;
using vuma::theme::FindPalette;
using vuma::theme::PaletteColors;
using vuma::theme::PaletteKind;
using vuma::theme::Palettes;

std::vector<std::string> Hex(const std::vector<COLORREF>& colors) {
  std::vector<std::string> hex;
  for (COLORREF c : colors) hex.push_back(ColorHex(c));
  return hex;
}

TEST(Palettes, GiveThePublishedColours) {
  struct Case {
    const char* name;
    std::vector<std::string> colors;
  };
  const std::vector<Case> cases = {
      // ColorBrewer 2.0, as colorbrewer2.org lists them.
      {"Blues", {"#eff3ff", "#bdd7e7", "#6baed6", "#3182bd", "#08519c"}},
      {"YlOrRd", {"#ffeda0", "#feb24c", "#f03b20"}},
      {"Greys", {"#f7f7f7", "#d9d9d9", "#bdbdbd", "#969696", "#737373", "#525252", "#252525"}},
      {"RdBu", {"#ca0020", "#f4a582", "#f7f7f7", "#92c5de", "#0571b0"}},
      {"PuOr", {"#b35806", "#f1a340", "#fee0b6", "#d8daeb", "#998ec3", "#542788"}},
      {"Spectral", {"#d53e4f", "#fc8d59", "#fee08b", "#ffffbf", "#e6f598", "#99d594", "#3288bd"}},
      {"Set1", {"#e41a1c", "#377eb8", "#4daf4a", "#984ea3"}},
      {"Dark2", {"#1b9e77", "#d95f02", "#7570b3"}},
      // Fewer classes than ColorBrewer publishes: from its three-class set.
      {"Blues", {"#deebf7", "#3182bd"}},
      {"Blues", {"#9ecae1"}},
      // The viridis family's published map: its first, middle (128) and last entries.
      {"viridis", {"#440154", "#21918c", "#fde725"}},
      {"magma", {"#000004", "#b73779", "#fcfdbf"}},
      {"inferno", {"#000004", "#bc3754", "#fcffa4"}},
      {"plasma", {"#0d0887", "#cc4778", "#f0f921"}},
      {"cividis", {"#00224e", "#7d7c78", "#fee838"}},
      {"cividis", {"#00224e", "#fee838"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.colors.size()));
    const auto* palette = FindPalette(c.name);
    ASSERT_NE(nullptr, palette);
    EXPECT_EQ(c.colors, Hex(PaletteColors(*palette, static_cast<int>(c.colors.size()))));
  }
}

TEST(Palettes, EveryPaletteGivesDistinctColoursForOneToSevenClasses) {
  EXPECT_EQ(27u + 8u + 5u, Palettes().size());
  for (const auto& palette : Palettes()) {
    for (int n = 1; n <= CLegend::kMaxIntervals; ++n) {
      SCOPED_TRACE(std::string(palette.name) + " " + std::to_string(n));
      const auto colors = PaletteColors(palette, n);
      EXPECT_EQ(static_cast<std::size_t>(n), colors.size());
      EXPECT_EQ(colors.size(), std::set<COLORREF>(colors.begin(), colors.end()).size());
    }
  }
}

TEST(Palettes, FoundByNameInAnyCaseWithTheirKind) {
  ASSERT_NE(nullptr, FindPalette("ylorrd"));
  EXPECT_STREQ("YlOrRd", FindPalette("ylorrd")->name);
  EXPECT_EQ(PaletteKind::kSequential, FindPalette("YLORRD")->kind);
  EXPECT_EQ(PaletteKind::kDiverging, FindPalette("rdylbu")->kind);
  EXPECT_EQ(PaletteKind::kQualitative, FindPalette("Set3")->kind);
  EXPECT_EQ(PaletteKind::kSequential, FindPalette("Viridis")->kind);
  for (const char* name : {"", "jet", "Blue", "Blues2", "viridis "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(nullptr, FindPalette(name));
  }
}

TEST(Palettes, RefuseAClassCountOutsideOneToSeven) {
  const auto& blues = *FindPalette("Blues");
  EXPECT_THROW(PaletteColors(blues, 0), std::invalid_argument);
  EXPECT_THROW(PaletteColors(blues, 8), std::invalid_argument);
  EXPECT_THROW(PaletteColors(*FindPalette("viridis"), -1), std::invalid_argument);
}

}  // namespace
