// The host's options: the values of every option a command may take, the table of options
// (name, the group that a command takes it by, its help line, how its value is stored), and
// the parsing of a command's arguments. A usage error raises UsageError with a one-line reason.
#pragma once

#include <string>
#include <vector>

#include "vumamap/theme/picture_style.h"
#include "vumamap/theme/thematic_map.h"
#include "vumamap/util/error.h"

namespace vuma::cli {

// A command line that does not fit the command: exit status 2 with the command's help hint.
struct UsageError : Error {
  explicit UsageError(const std::string& what) : Error(ErrorKind::kSetting, what) {}
};

// The groups of options a command takes beyond -q and -h, as bits.
enum OptionGroup : unsigned {
  kThemeOptions = 1u << 0,      // --var ... --reverse: how values are chosen and coloured
  kViewOptions = 1u << 1,       // --level, --zoom
  kOutputOption = 1u << 2,      // -o
  kOutputRequired = 1u << 3,    // -o must be given
  kPageOptions = 1u << 4,       // --width, --height, --dpi
  kBaseUrlOption = 1u << 5,     // --base-url, which must then be given
  kImportOptions = 1u << 6,     // --layer ... --compile: how a source becomes a map
  kJoinOptions = 1u << 7,       // --key ... --decimal: how a table meets a map
  kVarsOption = 1u << 8,        // --vars
  kStyleOptions = 1u << 9,      // --title ... --background: what a picture shows beyond the theme
  kIntervalsOption = 1u << 10,  // --intervals without the rest of the theme
  kServeOptions = 1u << 11,     // --host, --port, --open
  kFrameOptions = 1u << 12,     // --refit
  kDrawOptions = 1u << 13,      // --borders, --labels, --scale-bar, --detail: what is drawn
  kPointOptions = 1u << 14,     // --lonlat, --svg: what the point's coordinates are
  kExactOption = 1u << 15,      // --exact: a table's bounds as the legend holds them
  kProjectOption = 1u << 16,    // --project, --inset, --layout: how the map lies on the frame
  kEmbedOption = 1u << 17,      // --embed: a page to place in another
};

// What the two coordinates of a point are.
enum class PointKind { kDrawing, kLonLat, kSvg };

struct Options {
  std::string command;
  std::vector<std::string> files;  // positional arguments
  std::string output;
  std::string baseUrl;
  std::string host = "127.0.0.1";
  int port = 8080;
  bool open = false;
  bool quiet = false;
  bool verbose = false;
  bool help = false;
  bool exact = false;
  bool embed = false;
  theme::Theme theme;
  theme::View view;
  // import and join, as given; the import component parses the lists
  std::string layer;
  std::string levels;
  std::string codeField;
  std::string nameField;
  std::string vars;
  std::string categories;  // import: fields made categorical variables
  std::string project;
  std::vector<theme::Inset> insets;  // --inset, --layout
  std::string sourceCrs;
  std::string data;
  bool compile = false;
  bool keepGoing = false;  // import: leave out the features the reader cannot read
  std::string keys;
  bool byName = false;
  char delimiter = 0;  // 0: detected
  char decimal = 0;    // 0: detected
  theme::Style style;
  theme::Page page;
  PointKind point = PointKind::kDrawing;
  // Which options were given, for the checks that relate them.
  std::vector<std::string> given;
  bool Given(const std::string& name) const;
};

struct Command;

// The first option given of these groups, as its long name; empty when none was.
std::string FirstGivenOf(const Options& o, unsigned groups);

// Parses the arguments after the command's name.
Options Parse(const Command& command, const std::vector<std::string>& args);

// The help lines of the options of these groups, and of -q and -h.
std::string OptionsHelp(unsigned groups);

}  // namespace vuma::cli
