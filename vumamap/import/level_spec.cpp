// The lists an import is given: names, and the levels of the area tree.
#include <algorithm>
#include <set>

#include "vumamap/import/source_import.h"

namespace vuma::import {

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.push_back(Trimmed(text.substr(start, end == std::string::npos ? end : end - start)));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names = Split(text, ',');
  if (std::find(names.begin(), names.end(), std::string()) != names.end())
    throw ImportError("the list '" + text + "' has an empty name");
  return names;
}

std::vector<LevelField> ParseLevels(const std::string& text) {
  std::vector<LevelField> levels;
  std::set<std::string> fields;
  for (const std::string& item : Split(text, ',')) {
    LevelField level;
    const auto eq = item.find('=');
    const std::string rest = eq == std::string::npos ? item : Trimmed(item.substr(eq + 1));
    level.level = eq == std::string::npos ? item : Trimmed(item.substr(0, eq));
    const auto colon = rest.find(':');
    level.codeField = Trimmed(rest.substr(0, colon));
    if (colon != std::string::npos) {
      level.nameField = Trimmed(rest.substr(colon + 1));
      if (level.nameField.empty())
        throw ImportError("the level '" + item + "' names no name field after ':'");
    }
    if (level.level.empty() || level.codeField.empty())
      throw ImportError("levels are written LEVEL=FIELD[:NAMEFIELD],..., not '" + text + "'");
    if (!fields.insert(level.codeField).second)
      throw ImportError("the field " + level.codeField + " gives two levels");
    levels.push_back(level);
  }
  if (static_cast<int>(levels.size()) > CVUMAData::kMaxDataLevels)
    throw ImportError("at most " + std::to_string(CVUMAData::kMaxDataLevels) +
                      " levels fit an area code, not " + std::to_string(levels.size()));
  return levels;
}

}  // namespace vuma::import
