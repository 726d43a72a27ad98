// The handlers of the host's commands, as the command table names them. Each loads its file
// through the theme component's thematic map, then prints or writes; render draws through the
// render component, serve and html go through the web component, import and join through the
// import component, and each says what to install when its component was left out
// (missing_commands.cpp).
#pragma once

#include "tools/options.h"

namespace vuma::cli {

int RunRender(const Options& o);
int RunLegend(const Options& o);
int RunInfo(const Options& o);
int RunCompile(const Options& o);
int RunTree(const Options& o);
int RunHit(const Options& o);
int RunPalettes(const Options& o);
int RunMethods(const Options& o);
int RunServe(const Options& o);
int RunHtml(const Options& o);
int RunImport(const Options& o);
int RunJoin(const Options& o);

}  // namespace vuma::cli
