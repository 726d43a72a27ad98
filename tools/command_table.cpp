// The table of the host's commands.
#include "tools/command_table.h"

#include "tools/commands.h"

namespace vuma::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"render", "render DATA.mdf|MAP -o OUT       draw a thematic map as SVG, PNG or PDF",
       "usage: vumamap render DATA.mdf -o OUT.svg|OUT.png|OUT.pdf [OPTIONS]\n"
       "       vumamap render MAP.map|MAP.mpc -o OUT.svg|OUT.png|OUT.pdf [--level N]\n"
       "              [--zoom CODES] [page and style options]\n"
       "\n"
       "Draws every area at the draw level under the draw root, filled with the colour\n"
       "of its legend interval, with the title and the legend; a map file alone is drawn\n"
       "as outlines. An area above the areas with polygons (a state drawn by its\n"
       "counties) is drawn by its outer boundary; an area whose pieces lie on both sides\n"
       "of the 180th meridian is drawn whole. The output's extension picks the format.\n"
       "The title wraps to the page, and the legend goes beside or below the map,\n"
       "wherever the map is larger. Hovering an area of the SVG in a browser shows its\n"
       "name and value.\n",
       kOutputOption | kOutputRequired | kPageOptions | kThemeOptions | kViewOptions |
           kStyleOptions | kFrameOptions | kDrawOptions | kProjectOption,
       1, 1, "no file given", RunRender},
      {"legend", "legend DATA.mdf                  print the legend as a table",
       "usage: vumamap legend DATA.mdf [OPTIONS]\n"
       "\n"
       "Prints the legend as tab-separated lines: range, lower bound, shown upper bound,\n"
       "count and colour of each interval, and the no-data entry when areas lack a value.\n"
       "The bounds are rounded to 12 significant digits unless --exact is given.\n",
       kThemeOptions | kViewOptions | kExactOption, 1, 1, "no file given", RunLegend},
      {"info", "info FILE                        describe a map, compiled map or map data file",
       "usage: vumamap info FILE\n"
       "\n"
       "Describes a map file (.map), compiled map file (.mpc) or map data file (.mdf):\n"
       "map name, level names, areas per depth, polygons, points, bounds; for data also\n"
       "the variables, records, missing values and records without an area.\n",
       0, 1, 1, "no file given", RunInfo},
      {"compile", "compile MAP [-o MPC]             write a compiled map file",
       "usage: vumamap compile MAP [-o MPC]\n"
       "\n"
       "Loads a map file and writes it as a compiled map file (default: MAP with the\n"
       "extension .mpc).\n",
       kOutputOption, 1, 1, "no file given", RunCompile},
      {"tree", "tree MAP -o FILE --base-url URL  write the tree file of a map",
       "usage: vumamap tree MAP -o FILE --base-url URL\n"
       "\n"
       "Writes the tree file of a map: every area with its name and link text.\n",
       kOutputOption | kOutputRequired | kBaseUrlOption, 1, 1, "no file given", RunTree},
      {"palettes", "palettes [-o SHEET]              list the standard palettes, or draw them",
       "usage: vumamap palettes [--intervals N] [-o SHEET.svg|SHEET.png|SHEET.pdf]\n"
       "\n"
       "Lists the standard palettes that --palette takes, with their kind, family and\n"
       "colours at N classes (default 5); with -o draws them as a sheet of swatches.\n",
       kOutputOption | kPageOptions | kIntervalsOption, 0, 0, "", RunPalettes},
      {"methods", "methods                          list the classification methods",
       "usage: vumamap methods\n"
       "\n"
       "Lists the classification methods that --method takes, tab-separated: name,\n"
       "other names, whether the classes are asked for with --intervals (or given with\n"
       "--bounds, or decided by the method), parameters, and what the method does.\n",
       0, 0, 0, "", RunMethods},
      {"hit", "hit FILE X Y                     name the area under a point",
       "usage: vumamap hit FILE X Y [--lonlat | --svg] [OPTIONS]\n"
       "\n"
       "Prints the codes and name (and value, for a map data file) of the area at the\n"
       "draw level that contains the point (X, Y). Without --lonlat or --svg, X and Y\n"
       "are drawing coordinates of the view: from 0 to 32000 along the longer side of\n"
       "the area shown (of the whole map when a data file loads its compiled map), y\n"
       "from 0 at the top to negative values below. With --lonlat they are a longitude\n"
       "and a latitude, with --svg a point of the picture that render draws with the\n"
       "same options.\n",
       kThemeOptions | kViewOptions | kFrameOptions | kPageOptions | kStyleOptions |
           kPointOptions | kProjectOption,
       3, 3, "wants FILE X Y", RunHit},
      {"serve", "serve DATA.mdf|MAP               show the map in a browser, every setting live",
       "usage: vumamap serve DATA.mdf|MAP [--port N] [--host ADDR] [--open] [--project CRS]\n"
       "                                [--inset CODES@X,Y,W | --layout us]\n"
       "\n"
       "Serves the map on a local web page: the legend with its counts, controls for\n"
       "every setting (variables, calculation, method, intervals, bounds, scheme or own\n"
       "colours, reverse, draw level), the value of the area under the pointer, a click\n"
       "zooms into an area, Escape or the button zooms out, the wheel and dragging move\n"
       "the view, and the address holds the setting. The page's JSON interface is under\n"
       "/api/ (facts, scene, legend, hit, zoom). It reads only the file named and the map\n"
       "a data file names beside it, writes nothing, and listens on 127.0.0.1 unless\n"
       "--host says otherwise. Ctrl-C stops it.\n",
       kServeOptions | kProjectOption, 1, 1, "no file given", RunServe},
      {"html", "html DATA.mdf|MAP -o OUT.html    write the page as one file to share",
       "usage: vumamap html DATA.mdf -o OUT.html [OPTIONS]\n"
       "\n"
       "Writes the browser page of a setting as one self-contained file that needs no\n"
       "server and no network. Offline it keeps the variables (each with the setting's\n"
       "method and colours), the interval counts 1 to 7 (unless --bounds or --colors fix\n"
       "the count), pointing at an area, clicking into an area, zooming out, the wheel and\n"
       "dragging. The other controls (second variable and calculation, method, bounds,\n"
       "scheme, colours, reverse, draw level) need 'vumamap serve'. The points are kept\n"
       "for a map 2,000 pixels wide. The title, subtitle, source, legend title, outline,\n"
       "borders, labels, scale bar and graticule are those render draws; --embed writes a\n"
       "page that fills the width of its container (an iframe, a column of an article),\n"
       "without controls.\n",
       kOutputOption | kOutputRequired | kThemeOptions | kViewOptions | kStyleOptions |
           kDrawOptions | kEmbedOption | kProjectOption, 1, 1,
       "no file given", RunHtml},
      {"import", "import SOURCE -o OUT.map         make a map of a shapefile, GeoJSON, GeoPackage, ...",
       "usage: vumamap import SOURCE -o OUT.map [--levels SPEC | --code FIELD] [--name FIELD]\n"
       "                      [--vars A,B,...] [--project CRS] [--data OUT.mdf] [--compile]\n"
       "                      [--keep-going]\n"
       "\n"
       "Reads a vector source that GDAL opens (shapefile, GeoJSON, GeoPackage, FlatGeobuf,\n"
       "KML, TopoJSON, ...) and writes its polygons as a map file, its numeric fields as a\n"
       "map data file (--data) and the compiled map file (--compile), all or none. Prints\n"
       "what it found: features, areas per level, polygons, holes, points, what was skipped\n"
       "or is invalid, the coordinate system. Longitudes and latitudes are kept as such\n"
       "(drawn with the built-in conic projection) unless --project names another. The\n"
       "values of a code field that is not an integer are numbered 1, 2, ...; the numbers\n"
       "are written beside the map (OUT.codes.tsv), where 'vumamap join' finds them.\n",
       kOutputOption | kOutputRequired | kImportOptions | kVarsOption, 1, 1,
       "no source given", RunImport},
      {"join", "join MAP CSV -o DATA.mdf         join a table's columns to a map's areas",
       "usage: vumamap join MAP CSV -o DATA.mdf --key COLUMN[,COLUMN...] [--by-name]\n"
       "                    [--vars A,B,...] [--delimiter C] [--decimal C]\n"
       "\n"
       "Writes a map data file of a table (CSV with a header line) for a map: the key\n"
       "columns give each row's area codes from the top level down (or its names, with\n"
       "--by-name), the numeric columns become the variables. Prints rows that name no\n"
       "area, areas without a row, duplicate keys and fields that are not numbers.\n",
       kOutputOption | kOutputRequired | kJoinOptions | kVarsOption, 2, 2, "wants MAP CSV",
       RunJoin},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

std::string MainUsage() {
  std::string usage =
      "usage: vumamap COMMAND [OPTIONS] FILE...\n"
      "\n"
      "Thematic maps from map files (.map, .mpc) and map data files (.mdf).\n"
      "\n"
      "commands:\n";
  for (const Command& c : Commands()) usage += std::string("  ") + c.synopsis + "\n";
  usage +=
      "\n"
      "Run 'vumamap COMMAND --help' for a command's options; 'vumamap --version'.\n"
      "Exit status: 0 success, 1 a file could not be loaded or written, 2 usage error.\n";
  return usage;
}

std::string CommandUsage(const Command& command) {
  return std::string(command.usage) + "\n" + OptionsHelp(command.options);
}

}  // namespace vuma::cli
