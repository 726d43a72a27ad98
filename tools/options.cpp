// The host's options and their parsing.
#include "tools/options.h"

#include <algorithm>
#include <string>

#include "tools/command_table.h"
#include "vumamap/theme/class_methods.h"
#include "vumamap/theme/style_text.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::cli {

namespace {

// A theme or view option: the theme component parses the part named after it.
void StorePart(Options& o, const std::string& option, const std::string& value) {
  theme::SetSettingPart(o.theme, o.view, option.substr(2), value, "--");
}

// A style or page option: the theme component parses it too.
void StoreStyle(Options& o, const std::string& option, const std::string& value) {
  theme::SetStylePart(o.style, o.page, option.substr(2), value, "--");
}

char ParseDelimiter(const std::string& text) {
  if (text == "tab" || text == "\t") return '\t';
  if (text == "," || text == ";" || text == "|") return text[0];
  throw UsageError("--delimiter wants , ; tab or |, not '" + text + "'");
}

struct OptionSpec {
  const char* name;
  const char* shortName;  // or null
  const char* value;      // the value's placeholder in the help; null for a flag
  unsigned group;         // 0: every command takes it
  const char* help;       // lines after the first are indented to the first
  void (*store)(Options& o, const std::string& value);
  // For an option whose value may be left out: the words taken as its value when one follows
  // it, separated by '|'; the value is empty when none follows.
  const char* optional = nullptr;
};

// Whether `word` is one of the '|'-separated words.
bool OneOf(const std::string& word, const std::string& words) {
  return word.find('|') == std::string::npos &&
         ("|" + words + "|").find("|" + word + "|") != std::string::npos;
}

// The '|'-separated words as "a, b or c", as the setting parts list theirs.
std::string Alternatives(const std::string& words) {
  std::vector<std::string> list;
  for (std::size_t at = 0, bar; at <= words.size(); at = bar + 1) {
    bar = std::min(words.find('|', at), words.size());
    list.push_back(words.substr(at, bar - at));
  }
  return theme::OrList(list);
}

void SetPoint(Options& o, PointKind kind) {
  if (o.point != PointKind::kDrawing) throw UsageError("--lonlat and --svg exclude each other");
  o.point = kind;
}

// The help of --method: the methods of the table with their other names, wrapped.
const char* MethodHelp() {
  static const std::string help = [] {
    std::string text = "classification (default counts):";
    std::size_t line = text.size();
    const auto& methods = theme::ClassMethods();
    for (std::size_t i = 0; i < methods.size(); ++i) {
      std::string word = methods[i].name;
      for (const char* alias : methods[i].aliases) word += std::string(" or ") + alias;
      word += i + 1 < methods.size() ? "," : "; 'vumamap methods' says what each does";
      if (line + 1 + word.size() > 57) {
        text += "\n";
        line = 0;
      } else {
        text += " ";
        ++line;
      }
      text += word;
      line += word.size();
    }
    return text;
  }();
  return help.c_str();
}

const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table = {
      {"--output", "-o", "FILE", kOutputOption,
       "the file to write (replaced only once complete)",
       [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--output needs a file name");
         o.output = v;
       }},
      {"--width", nullptr, "PX", kPageOptions, "width of the page in pixels (default 1000)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--width", v); }},
      {"--height", nullptr, "PX", kPageOptions,
       "height of the page in pixels (default: as tall as the\npicture needs)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--height", v); }},
      {"--dpi", nullptr, "N", kPageOptions,
       "pixels per inch of a PNG (default 96): a PNG is WIDTH * N / 96\n"
       "pixels across, its text and lines keep their size on paper",
       [](Options& o, const std::string& v) { StoreStyle(o, "--dpi", v); }},
      {"--base-url", nullptr, "URL", kBaseUrlOption, "the base link text written at the top",
       [](Options& o, const std::string& v) { o.baseUrl = v; }},
      {"--var", nullptr, "NAME|N", kThemeOptions,
       "the variable shown (name, or number from 1); default the first",
       [](Options& o, const std::string& v) { StorePart(o, "--var", v); }},
      {"--var2", nullptr, "NAME|N", kThemeOptions,
       "a second variable, combined with the first by --calc",
       [](Options& o, const std::string& v) { StorePart(o, "--var2", v); }},
      {"--calc", nullptr, "KIND", kThemeOptions,
       "percent-change, percent, ratio or difference (needs --var2)",
       [](Options& o, const std::string& v) { StorePart(o, "--calc", v); }},
      {"--intervals", nullptr, "N", kThemeOptions | kIntervalsOption,
       "number of legend intervals, 1 to 7 (default 5)",
       [](Options& o, const std::string& v) { StorePart(o, "--intervals", v); }},
      {"--method", nullptr, "M", kThemeOptions, MethodHelp(),
       [](Options& o, const std::string& v) { StorePart(o, "--method", v); }},
      {"--sd-step", nullptr, "X", kThemeOptions,
       "with --method stddev: the class width in standard deviations\n(default 1)",
       [](Options& o, const std::string& v) { StorePart(o, "--sd-step", v); }},
      {"--bounds", nullptr, "A,B,...", kThemeOptions,
       "the breaks between the intervals, for --method bounds: n-1\n"
       "increasing values for n intervals; \"1000,5000\" gives three\n"
       "(the smallest value to 999, 1,000 to 4,999, 5,000 and above)",
       [](Options& o, const std::string& v) { StorePart(o, "--bounds", v); }},
      {"--scheme", nullptr, "S", kThemeOptions,
       "built-in scheme 0 to 5: 0 blue to red, 1 blue, 2 green, 3 red,\n"
       "4 yellow, 5 grey (default: the palette YlGnBu, light yellow\n"
       "through green to dark blue)",
       [](Options& o, const std::string& v) { StorePart(o, "--scheme", v); }},
      {"--colors", nullptr, "C1,C2,...", kThemeOptions,
       "your own colours (#RRGGBB), one per interval, instead of a scheme",
       [](Options& o, const std::string& v) { StorePart(o, "--colors", v); }},
      {"--palette", nullptr, "NAME", kThemeOptions,
       "a standard palette at the number of intervals instead of a\n"
       "scheme: ColorBrewer's (Blues, YlOrRd, RdBu, Set2, ...), viridis,\n"
       "magma, inferno, plasma, cividis ('vumamap palettes' lists them)",
       [](Options& o, const std::string& v) { StorePart(o, "--palette", v); }},
      {"--center", nullptr, "VALUE", kThemeOptions,
       "with a diverging palette: the middle of the classes at VALUE,\n"
       "each side classified on its own (0 for a difference, say)",
       [](Options& o, const std::string& v) { StorePart(o, "--center", v); }},
      {"--no-data-color", nullptr, "C", kThemeOptions,
       "colour of areas without a value (default #d3d3d3)",
       [](Options& o, const std::string& v) { StorePart(o, "--no-data-color", v); }},
      {"--reverse", nullptr, nullptr, kThemeOptions,
       "the scheme, palette or your own colours in reverse order",
       [](Options& o, const std::string& v) { StorePart(o, "--reverse", v); }},
      {"--decimals", nullptr, "N|data", kThemeOptions,
       "decimals shown (default: the fewest that keep the classes apart,\n"
       "each class's width to two digits; never more than the values\n"
       "have); data: the library's own; more where N cannot tell them apart",
       [](Options& o, const std::string& v) { StorePart(o, "--decimals", v); }},
      {"--format", nullptr, "percent", kThemeOptions,
       "show a ratio times 100 with \"%\" (the data stay as they are)",
       [](Options& o, const std::string& v) { StorePart(o, "--format", v); }},
      {"--scale", nullptr, "K", kThemeOptions,
       "show the values times K: 1000 for a rate per 1,000 (with --unit)",
       [](Options& o, const std::string& v) { StorePart(o, "--scale", v); }},
      {"--unit", nullptr, "TEXT", kThemeOptions,
       "the unit, in the legend's heading and after each value pointed\n"
       "at (\"per 1,000 births\", \"years\"); labels give the number alone",
       [](Options& o, const std::string& v) { StorePart(o, "--unit", v); }},
      {"--prefix", nullptr, "TEXT", kThemeOptions, "written before every number shown (\"$\")",
       [](Options& o, const std::string& v) { StorePart(o, "--prefix", v); }},
      {"--suffix", nullptr, "TEXT", kThemeOptions,
       "written after every number shown (\" km²\")",
       [](Options& o, const std::string& v) { StorePart(o, "--suffix", v); }},
      {"--title", nullptr, "TEXT", kStyleOptions, "the title instead of the map's own",
       [](Options& o, const std::string& v) { StoreStyle(o, "--title", v); }},
      {"--subtitle", nullptr, "TEXT", kStyleOptions, "a line under the title",
       [](Options& o, const std::string& v) { StoreStyle(o, "--subtitle", v); }},
      {"--source", nullptr, "TEXT", kStyleOptions, "a note under the map, such as the source",
       [](Options& o, const std::string& v) { StoreStyle(o, "--source", v); }},
      {"--legend-title", nullptr, "TEXT", kStyleOptions,
       "the legend's heading (default: the variable, or the\ncalculation with its unit)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--legend-title", v); }},
      {"--outline", nullptr, "C", kStyleOptions,
       "colour of the area outlines (default: dark grey with a palette,\n"
       "the default one too; the scheme's with --scheme)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--outline", v); }},
      {"--outline-width", nullptr, "PX", kStyleOptions,
       "width of the area outlines in pixels (0: none; default 0.7 for\n"
       "areas 24 pixels across or more, thinner for smaller ones, none\n"
       "for areas 3 pixels across)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--outline-width", v); }},
      {"--background", nullptr, "C", kStyleOptions, "colour of the page (default #ffffff)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--background", v); }},
      {"--level", nullptr, "N", kViewOptions,
       "draw level: the depth of the areas drawn (default: the level of\n"
       "the data, or the deepest level of a map)",
       [](Options& o, const std::string& v) { StorePart(o, "--level", v); }},
      {"--zoom", nullptr, "CODES", kViewOptions,
       "zoom into the area with these codes, e.g. \"37\" or \"37 1\": it fills\n"
       "the picture, drawn as in the whole map",
       [](Options& o, const std::string& v) { StorePart(o, "--zoom", v); }},
      {"--layer", nullptr, "NAME", kImportOptions, "the source's layer (default: its first)",
       [](Options& o, const std::string& v) { o.layer = v; }},
      {"--levels", nullptr, "SPEC", kImportOptions,
       "the levels from the top, LEVEL=FIELD[:NAMEFIELD],..., e.g.\n"
       "\"State=STATEFP:STATE_NAME,County=COUNTYFP\" (default: one level)",
       [](Options& o, const std::string& v) { o.levels = v; }},
      {"--code", nullptr, "FIELD", kImportOptions,
       "without --levels: the field of the codes (default: feature order)",
       [](Options& o, const std::string& v) { o.codeField = v; }},
      {"--name", nullptr, "FIELD", kImportOptions, "the field that names the deepest areas",
       [](Options& o, const std::string& v) { o.nameField = v; }},
      {"--vars", nullptr, "A,B,...", kVarsOption,
       "the variables (default: every numeric field or column\nthat gives no codes)",
       [](Options& o, const std::string& v) { o.vars = v; }},
      {"--categories", nullptr, "A,B,...", kVarsOption,
       "text fields or columns made categorical variables: codes\n1..k, the largest category first, labelled in\nDATA.categories.tsv beside the data file (--method categories)",
       [](Options& o, const std::string& v) { o.categories = v; }},
      {"--project", nullptr, "CRS", kImportOptions,
       "project to this coordinate system, e.g. EPSG:5070 or\n+proj=eqearth (LongLat=No)",
       [](Options& o, const std::string& v) { o.project = v; }},
      {"--source-crs", nullptr, "CRS", kImportOptions,
       "the source's coordinate system, when it names none or a\nwrong one, e.g. EPSG:4326",
       [](Options& o, const std::string& v) { o.sourceCrs = v; }},
      {"--data", nullptr, "OUT.mdf", kImportOptions,
       "also write the variables as a map data file",
       [](Options& o, const std::string& v) {
         if (!theme::ThematicMap::IsDataFile(v))
           throw UsageError("--data names a map data file, ending in .mdf, not '" + v + "'");
         o.data = v;
       }},
      {"--compile", nullptr, nullptr, kImportOptions, "also write the compiled map file (.mpc)",
       [](Options& o, const std::string&) { o.compile = true; }},
      {"--keep-going", nullptr, nullptr, kImportOptions,
       "leave out each feature the source's reader cannot read (a\n"
       "truncated shapefile's), counted in the report, instead of failing",
       [](Options& o, const std::string&) { o.keepGoing = true; }},
      {"--key", nullptr, "COL,...", kJoinOptions,
       "the table's key columns, one per level from the top",
       [](Options& o, const std::string& v) { o.keys = v; }},
      {"--by-name", nullptr, nullptr, kJoinOptions,
       "the keys hold area names (any case), not codes",
       [](Options& o, const std::string&) { o.byName = true; }},
      {"--delimiter", nullptr, "C", kJoinOptions,
       "the table's delimiter: , ; tab or | (default: detected)",
       [](Options& o, const std::string& v) { o.delimiter = ParseDelimiter(v); }},
      {"--decimal", nullptr, "C", kJoinOptions,
       "the decimal separator: . or , (default: detected)",
       [](Options& o, const std::string& v) {
         if (v != "." && v != ",") throw UsageError("--decimal wants . or , not '" + v + "'");
         o.decimal = v[0];
       }},
      {"--host", nullptr, "ADDR", kServeOptions,
       "the address to listen on (default 127.0.0.1: this machine only)",
       [](Options& o, const std::string& v) {
         if (v.empty()) throw UsageError("--host needs an address");
         o.host = v;
       }},
      {"--port", nullptr, "N", kServeOptions, "the port to listen on (default 8080; 0: a free one)",
       [](Options& o, const std::string& v) { o.port = theme::ParseWhole("--port", v, 0, 65535); }},
      {"--open", nullptr, nullptr, kServeOptions, "open the page in the desktop's browser",
       [](Options& o, const std::string&) { o.open = true; }},
      {"--refit", nullptr, nullptr, kFrameOptions,
       "project the zoomed area around its own middle, north up\n"
       "(needs map coordinates: not a compiled map loaded by a data file)",
       [](Options& o, const std::string&) { o.view.refit = true; }},
      {"--project", nullptr, "CRS", kProjectOption,
       "draw the map in this coordinate system, any PROJ takes, e.g.\n"
       "EPSG:5070, +proj=robin, +proj=eqearth (needs a map in\n"
       "longitude and latitude; rings are cut where it tears the globe)",
       [](Options& o, const std::string& v) { o.project = v; }},
      {"--inset", nullptr, "CODES@X,Y,W", kProjectOption,
       "draw the areas of these codes (several joined by +) in a box\n"
       "at X,Y (its top left corner), W wide, as fractions of the\n"
       "rest of the map, in their own projection; several insets\n"
       "are separated by ; (e.g. \"02@0,0.7,0.27;15@0.27,0.83,0.16\")",
       [](Options& o, const std::string& v) {
         for (std::size_t from = 0; from <= v.size();) {
           const std::size_t end = std::min(v.find(';', from), v.size());
           o.insets.push_back(theme::ParseInset(v.substr(from, end - from)));
           from = end + 1;
         }
       }},
      {"--layout", nullptr, "us", kProjectOption,
       "a layout of insets: us, Alaska (02), Hawaii (15) and Puerto\n"
       "Rico (72) in boxes below the lower 48 states",
       [](Options& o, const std::string& v) {
         for (theme::Inset& inset : theme::InsetLayout(v)) o.insets.push_back(inset);
       }},
      {"--borders", nullptr, "LEVEL", kDrawOptions,
       "also draw the boundaries of the areas of this upper level,\n"
       "thicker (e.g. states over counties: --borders 1)",
       [](Options& o, const std::string& v) { StoreStyle(o, "--borders", v); }},
      {"--labels", nullptr, "[value|code|LEVEL]", kDrawOptions,
       "write each area's name (or value, or identifier) inside it, where it fits;\n"
       "with a LEVEL above the draw level, the names of that level's areas\n"
       "over them instead (e.g. states over counties: --labels 1)",
       [](Options& o, const std::string& v) {
         if (v.size() == 1 && v[0] >= '0' && v[0] <= '9')
           o.style.labelLevel = v[0] - '0';
         else
           StoreStyle(o, "--labels", v);
       },
       "name|value|code|0|1|2|3|4|5|6|7"},
      {"--scale-bar", nullptr, "[km|mi|none]", kDrawOptions,
       "draw a bar of a round length for the scale at the map's middle,\n"
       "in kilometres (default) or miles; refused where the scale changes\n"
       "too much across the map (the whole world) or is not known",
       [](Options& o, const std::string& v) {
         StoreStyle(o, "--scale-bar", v);
         o.view.mapCoordinates = true;
       },
       "km|mi|none"},
      {"--graticule", nullptr, "DEG", kDrawOptions,
       "draw lines of longitude and latitude every DEG degrees, thin and\n"
       "light grey over the areas (e.g. --graticule 10)",
       [](Options& o, const std::string& v) {
         StoreStyle(o, "--graticule", v);
         o.view.mapCoordinates = true;
       }},
      {"--detail", nullptr, "PX|exact", kDrawOptions,
       "how far a simplified border may stray, in pixels of the page\n"
       "(default: a fifth of a PNG's pixel, 0.25 for SVG and PDF);\n"
       "exact: every point",
       [](Options& o, const std::string& v) { StoreStyle(o, "--detail", v); }},
      {"--embed", nullptr, nullptr, kEmbedOption,
       "a page that fills the width of its container (an iframe, an\n"
       "article's column) and keeps the map's shape, without controls",
       [](Options& o, const std::string&) { o.embed = true; }},
      {"--lonlat", nullptr, nullptr, kPointOptions,
       "X Y are a longitude and a latitude, placed by the map's projection\n"
       "(a projected map's through the coordinate system its import kept)",
       [](Options& o, const std::string&) { SetPoint(o, PointKind::kLonLat); }},
      {"--svg", nullptr, nullptr, kPointOptions,
       "X Y are a point of the picture that render draws with the same\n"
       "options (pixels from its top left corner)",
       [](Options& o, const std::string&) { SetPoint(o, PointKind::kSvg); }},
      {"--exact", nullptr, nullptr, kExactOption,
       "print the bounds with every digit the legend holds (default:\n"
       "rounded to 12 significant digits, 77.3 for 77.30000000000001)",
       [](Options& o, const std::string&) { o.exact = true; }},
      {"--quiet", "-q", nullptr, 0, "show no messages; questions are answered yes",
       [](Options& o, const std::string&) { o.quiet = true; }},
      {"--verbose", nullptr, nullptr, 0,
       "also show the warnings that maps of groups without outlines\n"
       "of their own always give",
       [](Options& o, const std::string&) { o.verbose = true; }},
      {"--help", "-h", nullptr, 0, "show this help",
       [](Options& o, const std::string&) { o.help = true; }},
  };
  return table;
}

bool Takes(const Command& command, const OptionSpec& option) {
  return option.group == 0 || (command.options & option.group) != 0;
}

}  // namespace

bool Options::Given(const std::string& name) const {
  return std::find(given.begin(), given.end(), name) != given.end();
}

std::string FirstGivenOf(const Options& o, unsigned groups) {
  for (const std::string& name : o.given) {
    for (const OptionSpec& s : OptionTable()) {
      if (name == s.name && (s.group & groups) != 0) return name;
    }
  }
  return std::string();
}

namespace {

Options ParseArgs(const Command& command, const std::vector<std::string>& args) {
  Options o;
  o.command = command.name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.') {
      o.files.push_back(arg);  // positional, negative numbers included
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const auto& table = OptionTable();
    // An option may mean one thing to one command and another to another (--project).
    const auto spec = std::find_if(table.begin(), table.end(), [&](const OptionSpec& s) {
      return (name == s.name || (s.shortName && name == s.shortName)) && Takes(command, s);
    });
    if (spec == table.end())
      throw UsageError("unknown option '" + arg + "'");
    name = spec->name;
    if (!spec->value && hasValue) throw UsageError(name + " takes no value");
    if (o.Given(name)) throw UsageError(name + " given twice");
    o.given.push_back(name);
    if (spec->optional) {
      if (!hasValue && i + 1 < args.size() && OneOf(args[i + 1], spec->optional))
        value = args[++i];
      else if (hasValue && !OneOf(value, spec->optional))
        throw UsageError(name + " wants " + Alternatives(spec->optional) + ", not '" + value + "'");
    } else if (spec->value && !hasValue) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    spec->store(o, value);
  }
  if (o.help) return o;
  // What draws a picture or points at one makes the drawing coordinates of its view.
  if (command.options & kFrameOptions) o.view.fit = true;

  const int nFiles = static_cast<int>(o.files.size());
  if (nFiles < command.minFiles) throw UsageError(command.filesWanted);
  if (nFiles > command.maxFiles) throw UsageError("unexpected argument '" + o.files.back() + "'");
  if ((command.options & kOutputRequired) && o.output.empty())
    throw UsageError("-o OUTPUT is required");
  if ((command.options & kBaseUrlOption) && !o.Given("--base-url"))
    throw UsageError("--base-url is required");
  if (command.options & kThemeOptions)
    theme::CompleteTheme(o.theme, o.Given("--intervals"), o.Given("--scheme"), "--");
  return o;
}

}  // namespace

Options Parse(const Command& command, const std::vector<std::string>& args) {
  try {
    return ParseArgs(command, args);
  } catch (const theme::SettingError& e) {
    throw UsageError(e.what());
  }
}

std::string OptionsHelp(unsigned groups) {
  constexpr std::size_t kHelpColumn = 23;
  std::string help;
  for (const OptionSpec& s : OptionTable()) {
    if (s.group != 0 && (groups & s.group) == 0) continue;
    std::string left = "  ";
    if (s.shortName) left += std::string(s.shortName) + ", ";
    left += s.name;
    if (s.value) left += std::string(" ") + s.value;
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    help += left;
    for (const char* c = s.help; *c; ++c) {
      help += *c;
      if (*c == '\n') help += std::string(kHelpColumn, ' ');
    }
    help += '\n';
  }
  return help;
}

}  // namespace vuma::cli
