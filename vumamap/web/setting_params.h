// A setting (theme, view and style) as the parameters of a request: the names are those of
// the command line's options without their dashes (ParamNames), each at most once. Calls the
// theme component only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::web {

struct Setting {
  theme::Theme theme;
  theme::View view;
  theme::Style style;  // what the page shows beyond the theme: texts, outline, borders, labels
};

// A request's parameters in the order given, names and values decoded.
using Params = std::vector<std::pair<std::string, std::string>>;

// The setting the parameters give, checked and completed as on the command line; the names
// in `extra` belong to the request itself and are passed over. Raises theme::SettingError
// with a one-line reason for an unknown name, a name given twice, or a value the setting
// cannot take. O(p log p + p e) for p parameters and e extra names.
VUMAMAP_API Setting ParseSetting(const Params& params, const std::vector<std::string>& extra);

// The names ParseSetting takes: the theme's and view's (theme::SettingPartNames), then the
// style's (theme::StylePartNames) but for the page's size and detail, which are the
// browser's. The viewer's page reads them from the facts.
VUMAMAP_API std::vector<std::string> ParamNames();

// The value of the parameter of that name, or nothing.
VUMAMAP_API std::optional<std::string> FindParam(const Params& params, const std::string& name);

}  // namespace vuma::web
