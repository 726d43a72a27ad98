// The host's commands: render, legend, info, compile, tree and hit.
#pragma once

#include "tools/options.h"

namespace vuma::cli {

// Runs the parsed command and returns the exit status: 0 success, 1 when a file could not be
// loaded or written (after a one-line reason on standard error). Raises UsageError for
// arguments that do not fit the file (an unknown variable, say).
int RunCommand(const Options& options);

}  // namespace vuma::cli
