// Parsing of the host's command lines.
#include "tools/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

namespace vuma::cli {

namespace {

const char* const kThemeHelp =
    "  --var NAME|N         the variable shown (name, or number from 1); default the first\n"
    "  --var2 NAME|N        a second variable, combined with the first by --calc\n"
    "  --calc KIND          percent-change, percent, ratio or difference (needs --var2)\n"
    "  --intervals N        number of legend intervals, 1 to 7 (default 5)\n"
    "  --method M           counts (equal counts, default), widths (equal widths),\n"
    "                       bounds (the lower bounds of --bounds) or jenks (natural breaks)\n"
    "  --bounds A,B,...     lower bounds of the intervals, for --method bounds\n"
    "  --scheme S           palette 0 to 5 (default 1): 0 blue to red, 1 blue, 2 green,\n"
    "                       3 red, 4 yellow, 5 grey\n"
    "  --colors C1,C2,...   your own colours (#RRGGBB), one per interval, instead of a palette\n"
    "  --no-data-color C    colour of areas without a value with --colors (default #ffffff)\n"
    "  --reverse            apply the palette in reverse order\n";

const char* const kViewHelp =
    "  --level N            draw level: the depth of the areas drawn (default: the level of\n"
    "                       the data, or the deepest level of a map)\n"
    "  --zoom CODES         zoom into the area with these codes, e.g. \"37\" or \"37 1\"\n";

const char* const kQuietHelp =
    "  -q, --quiet          show no messages; questions are answered yes\n";

struct CommandSpec {
  int minFiles;
  int maxFiles;
  bool theme;
  bool view;
  bool output;
  bool outputRequired;
  bool baseUrl;
  bool width;
};

const std::map<std::string, CommandSpec>& Commands() {
  static const std::map<std::string, CommandSpec> commands = {
      {"render", {1, 1, true, true, true, true, false, true}},
      {"legend", {1, 1, true, true, false, false, false, false}},
      {"info", {1, 1, false, false, false, false, false, false}},
      {"compile", {1, 1, false, false, true, false, false, false}},
      {"tree", {1, 1, false, false, true, true, true, false}},
      {"hit", {3, 3, false, true, false, false, false, false}},
  };
  return commands;
}

int ParseInt(const std::string& option, const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end || value < lo || value > hi)
    throw UsageError(option + " wants a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + text + "'");
  return value;
}

double ParseDouble(const std::string& option, const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto res = std::from_chars(begin, end, value);
  if (res.ec != std::errc() || res.ptr != end || begin == end)
    throw UsageError(option + " wants numbers, not '" + text + "'");
  return value;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : text) {
    if (c == ',') {
      items.push_back(item);
      item.clear();
    } else if (c != ' ') {
      item += c;
    }
  }
  items.push_back(item);
  return items;
}

int ParseCalc(const std::string& text) {
  static const std::map<std::string, int> kinds = {
      {"percent-change", 0}, {"percent", 1}, {"ratio", 2}, {"difference", 3}};
  const auto it = kinds.find(text);
  if (it == kinds.end())
    throw UsageError("--calc wants percent-change, percent, ratio or difference, not '" + text +
                     "'");
  return it->second;
}

Method ParseMethod(const std::string& text) {
  static const std::map<std::string, Method> methods = {{"counts", Method::kCounts},
                                                        {"widths", Method::kWidths},
                                                        {"bounds", Method::kBounds},
                                                        {"jenks", Method::kJenks}};
  const auto it = methods.find(text);
  if (it == methods.end())
    throw UsageError("--method wants counts, widths, bounds or jenks, not '" + text + "'");
  return it->second;
}

void CheckTheme(ThemeOptions& t) {
  if (!t.var2.empty() && t.calc < 0) throw UsageError("--var2 needs --calc");
  if (t.calc >= 0 && t.var2.empty()) throw UsageError("--calc needs --var2");
  if (t.method == Method::kBounds) {
    if (t.bounds.empty()) throw UsageError("--method bounds needs --bounds");
    if (!t.intervalsGiven) t.intervals = static_cast<int>(t.bounds.size());
    if (static_cast<int>(t.bounds.size()) != t.intervals)
      throw UsageError("--bounds gives " + std::to_string(t.bounds.size()) +
                       " lower bounds for " + std::to_string(t.intervals) + " intervals");
    if (t.intervals > 7) throw UsageError("--bounds gives more than 7 lower bounds");
  } else if (!t.bounds.empty()) {
    throw UsageError("--bounds needs --method bounds");
  }
  if (!t.colors.empty()) {
    if (!t.intervalsGiven && t.method != Method::kBounds)
      t.intervals = static_cast<int>(t.colors.size());
    if (static_cast<int>(t.colors.size()) != t.intervals)
      throw UsageError("--colors gives " + std::to_string(t.colors.size()) + " colours for " +
                       std::to_string(t.intervals) + " intervals");
  } else if (t.noDataColorGiven) {
    throw UsageError("--no-data-color needs --colors");
  }
}

}  // namespace

const char* MainUsage() {
  return "usage: vumamap COMMAND [OPTIONS] FILE...\n"
         "\n"
         "Thematic maps from map files (.map, .mpc) and map data files (.mdf).\n"
         "\n"
         "commands:\n"
         "  render DATA.mdf|MAP -o OUT.svg   draw a thematic map (or a map's outlines) as SVG\n"
         "  legend DATA.mdf                  print the legend as a table\n"
         "  info FILE                        describe a map, compiled map or map data file\n"
         "  compile MAP [-o MPC]             write a compiled map file\n"
         "  tree MAP -o FILE --base-url URL  write the tree file of a map\n"
         "  hit FILE X Y                     name the area under a drawing point\n"
         "\n"
         "Run 'vumamap COMMAND --help' for a command's options; 'vumamap --version'.\n"
         "Exit status: 0 success, 1 a file could not be loaded or written, 2 usage error.\n";
}

std::string CommandUsage(const std::string& command) {
  if (command == "render")
    return std::string(
               "usage: vumamap render DATA.mdf -o OUT.svg [OPTIONS]\n"
               "       vumamap render MAP.map|MAP.mpc -o OUT.svg [--level N] [--zoom CODES]\n"
               "\n"
               "Draws every area at the draw level under the draw root, filled with the colour\n"
               "of its legend interval, with the title and the legend; a map file alone is drawn\n"
               "as outlines. Hovering an area in a browser shows its name and value.\n"
               "\n"
               "  -o, --output FILE    the SVG file to write (replaced only once complete)\n"
               "  --width PX           width of the map in pixels (default 900)\n") +
           kThemeHelp + kViewHelp + kQuietHelp;
  if (command == "legend")
    return std::string(
               "usage: vumamap legend DATA.mdf [OPTIONS]\n"
               "\n"
               "Prints the legend as tab-separated lines: range, lower bound, shown upper bound,\n"
               "count and colour of each interval, and the no-data entry when areas lack a "
               "value.\n\n") +
           kThemeHelp + kViewHelp + kQuietHelp;
  if (command == "info")
    return std::string(
               "usage: vumamap info FILE\n"
               "\n"
               "Describes a map file (.map), compiled map file (.mpc) or map data file (.mdf):\n"
               "map name, level names, areas per depth, polygons, points, bounds; for data also\n"
               "the variables, records, missing values and records without an area.\n\n") +
           kQuietHelp;
  if (command == "compile")
    return std::string(
               "usage: vumamap compile MAP [-o MPC]\n"
               "\n"
               "Loads a map file and writes it as a compiled map file (default: MAP with the\n"
               "extension .mpc).\n\n"
               "  -o, --output FILE    the compiled map file to write\n") +
           kQuietHelp;
  if (command == "tree")
    return std::string(
               "usage: vumamap tree MAP -o FILE --base-url URL\n"
               "\n"
               "Writes the tree file of a map: every area with its name and link text.\n\n"
               "  -o, --output FILE    the tree file to write\n"
               "  --base-url URL       the base link text written at the top\n") +
           kQuietHelp;
  if (command == "hit")
    return std::string(
               "usage: vumamap hit FILE X Y [--level N] [--zoom CODES]\n"
               "\n"
               "Prints the codes and name (and value, for a map data file) of the area at the\n"
               "draw level whose outline contains the drawing point (X, Y). Drawing coordinates\n"
               "run from 0 to 32000 along the longer side, y from 0 at the top to negative\n"
               "values below.\n\n") +
           kViewHelp + kQuietHelp;
  return std::string();
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  if (args.empty()) throw UsageError("no command given");
  o.command = args[0];
  const auto cmd = Commands().find(o.command);
  if (cmd == Commands().end()) throw UsageError("unknown command '" + o.command + "'");
  const CommandSpec& spec = cmd->second;
  std::set<std::string> seen;

  for (std::size_t i = 1; i < args.size(); ++i) {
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
    if (name == "-o") name = "--output";
    if (name == "-q") name = "--quiet";
    if (name == "-h") name = "--help";
    const auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    const bool flag = name == "--help" || name == "--quiet" || name == "--reverse";
    if (flag && hasValue) throw UsageError(name + " takes no value");
    if (!seen.insert(name).second) throw UsageError(name + " given twice");

    if (name == "--help") {
      o.help = true;
    } else if (name == "--quiet") {
      o.quiet = true;
    } else if (name == "--output" && spec.output) {
      o.output = takeValue();
      if (o.output.empty()) throw UsageError("--output needs a file name");
    } else if (name == "--base-url" && spec.baseUrl) {
      o.baseUrl = takeValue();
    } else if (name == "--width" && spec.width) {
      o.width = ParseInt(name, takeValue(), 100, 20000);
    } else if (spec.view && name == "--level") {
      o.view.level = ParseInt(name, takeValue(), 0, 7);
    } else if (spec.view && name == "--zoom") {
      o.view.zoom = takeValue();
    } else if (spec.theme && name == "--var") {
      o.theme.var1 = takeValue();
    } else if (spec.theme && name == "--var2") {
      o.theme.var2 = takeValue();
    } else if (spec.theme && name == "--calc") {
      o.theme.calc = ParseCalc(takeValue());
    } else if (spec.theme && name == "--intervals") {
      o.theme.intervals = ParseInt(name, takeValue(), 1, 7);
      o.theme.intervalsGiven = true;
    } else if (spec.theme && name == "--method") {
      o.theme.method = ParseMethod(takeValue());
    } else if (spec.theme && name == "--bounds") {
      for (const std::string& item : SplitList(takeValue()))
        o.theme.bounds.push_back(ParseDouble(name, item));
    } else if (spec.theme && name == "--scheme") {
      o.theme.scheme = ParseInt(name, takeValue(), 0, 5);
    } else if (spec.theme && name == "--colors") {
      for (const std::string& item : SplitList(takeValue()))
        o.theme.colors.push_back(ParseColor(item));
    } else if (spec.theme && name == "--no-data-color") {
      o.theme.noDataColor = ParseColor(takeValue());
      o.theme.noDataColorGiven = true;
    } else if (spec.theme && name == "--reverse") {
      o.theme.reverse = true;
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  if (o.help) return o;

  const int nFiles = static_cast<int>(o.files.size());
  if (nFiles < spec.minFiles) throw UsageError(o.command == "hit" ? "wants FILE X Y" : "no file given");
  if (nFiles > spec.maxFiles) throw UsageError("unexpected argument '" + o.files.back() + "'");
  if (spec.outputRequired && o.output.empty()) throw UsageError("-o OUTPUT is required");
  if (spec.baseUrl && !seen.count("--base-url")) throw UsageError("--base-url is required");
  if (o.command == "hit") {
    ParseInt("X", o.files[1], INT32_MIN, INT32_MAX);
    ParseInt("Y", o.files[2], INT32_MIN, INT32_MAX);
  }
  if (spec.theme) CheckTheme(o.theme);
  return o;
}

COLORREF ParseColor(const std::string& text) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  unsigned value = 0;
  const char* end = hex.data() + hex.size();
  const auto res = std::from_chars(hex.data(), end, value, 16);
  if (hex.size() != 6 || res.ec != std::errc() || res.ptr != end)
    throw UsageError("a colour is written #RRGGBB, not '" + text + "'");
  const unsigned r = (value >> 16) & 0xFF;
  const unsigned g = (value >> 8) & 0xFF;
  const unsigned b = value & 0xFF;
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

std::string ColorHex(COLORREF color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return buf;
}

}  // namespace vuma::cli
