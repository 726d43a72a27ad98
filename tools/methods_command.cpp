// vumamap methods: the classification methods of the method table, with their aliases, whether
// they take --intervals, their parameters and what they do.
#include <cstdio>
#include <string>

#include "tools/commands.h"
#include "vumamap/theme/class_methods.h"

namespace vuma::cli {

int RunMethods(const Options&) {
  std::printf("name\taliases\tclasses\tparameters\tdescription\n");
  for (const theme::ClassMethod& m : theme::ClassMethods()) {
    std::string aliases;
    for (const char* alias : m.aliases) aliases += (aliases.empty() ? "" : ",") + std::string(alias);
    std::string params;
    for (const theme::MethodParam& p : m.params)
      params += (params.empty() ? "--" : ",--") + std::string(p.name);
    const char* classes = m.userBreaks ? "--bounds" : m.takesClasses ? "--intervals" : "decided";
    std::printf("%s\t%s\t%s\t%s\t%s%s\n", m.name, aliases.c_str(), classes, params.c_str(),
                m.description, m.fitsCenter ? " (fits --center)" : "");
  }
  return 0;
}

}  // namespace vuma::cli
