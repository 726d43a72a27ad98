// A file's extension, told apart in one way everywhere: by the end of the path's last part,
// in any case of ASCII letters.
#pragma once

#include <string>

#include "vumamap/platform/api.h"

namespace vuma {

// Whether the path ends in `extension`, in any case of ASCII letters: with its dot (".mdf")
// an extension, without one a bare ending ("mpc", which "xmpc" has too).
VUMAMAP_API bool HasExtension(const std::string& path, const std::string& extension);

// The path without the extension of its last part, from that part's last dot on:
// "out/x.map" gives "out/x"; "out.d/x", "x" and ".profile" stay as they are.
VUMAMAP_API std::string WithoutExtension(const std::string& path);

}  // namespace vuma
