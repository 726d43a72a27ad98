// Command-line options of the host: the usage texts and the parsing of every command's
// arguments into plain structures. A usage error raises UsageError with a one-line reason.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "vumamap/platform/types.h"

namespace vuma::cli {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Method { kCounts = 0, kWidths = 1, kBounds = 2, kJenks = 3 };

// How the values are chosen, classified and coloured (render and legend).
struct ThemeOptions {
  std::string var1;  // name or 1-based number; empty: the first variable
  std::string var2;
  int calc = -1;  // 0 percent change, 1 percent, 2 ratio, 3 difference
  int intervals = 5;
  bool intervalsGiven = false;
  Method method = Method::kCounts;
  std::vector<double> bounds;
  int scheme = 1;
  std::vector<COLORREF> colors;  // the user's own colours: scheme 6
  bool noDataColorGiven = false;
  COLORREF noDataColor = 0x00FFFFFF;
  bool reverse = false;
};

// Where on the map: draw level and zoom.
struct ViewOptions {
  int level = -1;  // -1: the data's level, or the deepest level of a map
  std::string zoom;  // area codes, e.g. "37" or "37 1" or "37,1"
};

struct Options {
  std::string command;
  std::vector<std::string> files;  // positional arguments
  std::string output;
  std::string baseUrl;
  int width = 900;
  bool quiet = false;
  bool help = false;
  ThemeOptions theme;
  ViewOptions view;
};

// The commands, for the overall help.
const char* MainUsage();
// The help text of one command; empty for an unknown command.
std::string CommandUsage(const std::string& command);

// Parses argv[1..] (argv[1] is the command). --help and --version are left to the caller
// when they come first.
Options Parse(const std::vector<std::string>& args);

// "#RRGGBB" or "RRGGBB" to a colour value with red in the low byte.
COLORREF ParseColor(const std::string& text);
// "0xBBGGRR" colour value to "#rrggbb".
std::string ColorHex(COLORREF color);

}  // namespace vuma::cli
