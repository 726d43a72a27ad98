// The host's commands: one table of name, usage text, the options each takes, the number of
// file arguments and the handler. Parsing, --help and dispatch all read it.
#pragma once

#include <string>
#include <vector>

#include "tools/options.h"

namespace vuma::cli {

struct Command {
  const char* name;
  const char* synopsis;  // its line in the overall help
  const char* usage;     // the head of its help: usage lines and what it does
  unsigned options;      // OptionGroup bits
  int minFiles;
  int maxFiles;
  const char* filesWanted;  // the reason given when the file arguments do not fit
  // Runs the command: 0 on success; raises UsageError, a load or write failure, or an
  // exception of the library, which main reports.
  int (*run)(const Options& options);
};

const std::vector<Command>& Commands();
// The command of that name, or null.
const Command* FindCommand(const std::string& name);

// The overall help: every command's synopsis.
std::string MainUsage();
// A command's help: its usage text and the help lines of the options it takes.
std::string CommandUsage(const Command& command);

}  // namespace vuma::cli
