// The command-line host `vumamap`: finds the command in the table, parses its options, runs
// it with the terminal's message boxes, questions and progress bar, and turns whatever ends
// it early into an exit status with a one-line reason: 2 for a usage error, 1 otherwise.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "tools/command_table.h"
#include "tools/host_files.h"
#include "tools/host_ui.h"

namespace {

using namespace vuma::cli;

int UsageFailure(const Command* command, const std::string& reason) {
  if (command)
    std::fprintf(stderr, "vumamap %s: %s (see 'vumamap %s --help')\n", command->name,
                 Shown(reason).c_str(), command->name);
  else
    std::fprintf(stderr, "vumamap: %s (see 'vumamap --help')\n", Shown(reason).c_str());
  return 2;
}

// The reason a library exception gives, for the file the command was given: the components
// convert those of their loads, so what comes here is rare.
std::string Reason(const CException& e, const std::string& file) {
  if (const auto* fe = dynamic_cast<const CFileException*>(&e)) return file + ": " + fe->Reason();
  return file + ": " + e.what();
}

// The one-line reason of a failure, cut as the host cuts every message it shows.
void PrintFailure(const std::string& reason) {
  std::fprintf(stderr, "vumamap: %s\n", Shown(reason).c_str());
}

// The one-line reason of a failure of the command's kind other than a usage error.
std::string Reason(const vuma::Error& e, const std::string& file) {
  switch (e.Kind()) {
    case vuma::ErrorKind::kCancelled:
      return file + ": interrupted, nothing written";
    case vuma::ErrorKind::kOutOfMemory:
      return file + ": out of memory";
    default:
      return e.what();
  }
}

int Run(const Command& command, const Options& options) {
  const HostUi ui(options.quiet, options.verbose);
  const std::string file = options.files.empty() ? std::string() : options.files[0];
  try {
    return command.run(options);
  } catch (const vuma::Error& e) {
    if (e.Kind() == vuma::ErrorKind::kSetting) throw UsageError(e.what());
    PrintFailure(Reason(e, file));
  } catch (const CException& e) {
    PrintFailure(Reason(e, file));
  } catch (const std::bad_alloc&) {
    PrintFailure(file + ": out of memory");
  } catch (const std::exception& e) {
    PrintFailure(file + ": " + e.what());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(MainUsage().c_str(), stderr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(MainUsage().c_str(), stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("vumamap %s\n", VUMAMAP_VERSION);
    return 0;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) return UsageFailure(nullptr, "unknown command '" + args[0] + "'");
  try {
    const Options options = Parse(*command, std::vector<std::string>(args.begin() + 1, args.end()));
    if (options.help) {
      std::fputs(CommandUsage(*command).c_str(), stdout);
      return 0;
    }
    return Run(*command, options);
  } catch (const UsageError& e) {
    return UsageFailure(command, e.what());
  }
}
