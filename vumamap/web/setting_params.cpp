// A setting from a request's parameters.
#include "vumamap/web/setting_params.h"

#include <algorithm>
#include <set>

#include "vumamap/theme/style_text.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::web {

namespace {

// The page's size and detail are the browser's to choose, not a setting's.
bool IsPagePart(const std::string& name) {
  return name == "width" || name == "height" || name == "dpi" || name == "detail";
}

}  // namespace

Setting ParseSetting(const Params& params, const std::vector<std::string>& extra) {
  Setting s;
  std::set<std::string> seen;
  for (const auto& [name, value] : params) {
    if (!seen.insert(name).second) throw theme::SettingError("parameter '" + name + "' given twice");
    if (std::find(extra.begin(), extra.end(), name) != extra.end()) continue;
    if (theme::SetSettingPart(s.theme, s.view, name, value, "")) continue;
    theme::Page page;
    if (IsPagePart(name) || !theme::SetStylePart(s.style, page, name, value, ""))
      throw theme::SettingError("unknown parameter '" + name + "'");
  }
  theme::CompleteTheme(s.theme, seen.count("intervals") > 0, seen.count("scheme") > 0, "");
  return s;
}

std::vector<std::string> ParamNames() {
  std::vector<std::string> names = theme::SettingPartNames();
  for (const std::string& name : theme::StylePartNames()) {
    if (!IsPagePart(name)) names.push_back(name);
  }
  return names;
}

std::optional<std::string> FindParam(const Params& params, const std::string& name) {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return std::nullopt;
}

}  // namespace vuma::web
