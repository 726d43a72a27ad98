// The command-line host `vumamap`.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/commands.h"
#include "tools/options.h"

int main(int argc, char** argv) {
  using namespace vuma::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(MainUsage(), stderr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(MainUsage(), stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("vumamap %s\n", VUMAMAP_VERSION);
    return 0;
  }
  try {
    const Options options = Parse(args);
    if (options.help) {
      std::fputs(CommandUsage(options.command).c_str(), stdout);
      return 0;
    }
    return RunCommand(options);
  } catch (const UsageError& e) {
    const bool known = !CommandUsage(args[0]).empty();
    std::fprintf(stderr, "vumamap%s%s: %s (see 'vumamap %s--help')\n", known ? " " : "",
                 known ? args[0].c_str() : "", e.what(), known ? (args[0] + " ").c_str() : "");
    return 2;
  }
}
