// vumamap palettes: the standard palettes, listed with their colours at a number of classes,
// or drawn as a swatch sheet.
#include <cstdio>
#include <string>

#include "tools/commands.h"
#include "tools/render_parts.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/theme/palettes.h"

namespace vuma::cli {

int RunPalettes(const Options& o) {
  const int classes = o.theme.intervals;
  if (!o.output.empty()) {
    WriteSwatchSheet(o);
    std::printf("%s\n", o.output.c_str());
    return 0;
  }
  std::printf("name\tkind\tfamily\tcolors (%d classes)\n", classes);
  for (const theme::PaletteInfo& p : theme::Palettes()) {
    std::string colors;
    for (COLORREF c : theme::PaletteColors(p, classes))
      colors += (colors.empty() ? "" : ",") + theme::ColorHex(c);
    std::printf("%s\t%s\t%s\t%s\n", p.name, theme::PaletteKindName(p.kind), p.family,
                colors.c_str());
  }
  return 0;
}

}  // namespace vuma::cli
