// Areas by identifier, code or name.
#include "vumamap/theme/area_finder.h"

#include <charconv>
#include <vector>

#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t j = text.find_first_of(separators, i);
    const std::string part = text.substr(i, j == std::string::npos ? j : j - i);
    if (!part.empty()) parts.push_back(part);
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return parts;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The code the identifiers give, level by level; an identifier the table does not list is
// taken as the level's code when it is a number.
std::optional<CAreaStruct> IdentifierCode(const IdentifierTable& identifiers,
                                          const std::string& text) {
  if (identifiers.Empty()) return std::nullopt;
  const std::vector<std::string> parts = Split(text, " ,");
  if (parts.empty() || parts.size() > static_cast<std::size_t>(CAreaStruct::MAX_LEVELS))
    return std::nullopt;
  CAreaStruct code;
  std::vector<long> parent;
  for (std::size_t l = 0; l < parts.size(); ++l) {
    const int level = static_cast<int>(l) + 1;
    std::optional<long> value = identifiers.Code(level, parent, parts[l]);
    if (!value) {
      if (identifiers.HasLevel(level)) return std::nullopt;
      LONG number = 0;
      const char* end = parts[l].data() + parts[l].size();
      const auto res = std::from_chars(parts[l].data(), end, number);
      if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
      value = number;
    }
    code.SetCode(static_cast<int>(l), static_cast<LONG>(*value));
    parent.push_back(*value);
  }
  return code;
}

bool SameName(const CMapOb& area, const std::string& name) {
  return area.GetName().CompareNoCase(CString(name).wstr().c_str()) == 0;
}

// Whether the area's names from some level down to it are the parts.
bool NamesEndWith(const CMapOb* area, const std::vector<std::string>& parts) {
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (area == nullptr || area->GetLevel() == 0 || !SameName(*area, *part)) return false;
    area = area->GetParent();
  }
  return true;
}

void FindNamed(CMapOb* area, const std::vector<std::string>& parts, std::vector<CMapOb*>& found) {
  if (area->GetLevel() > 0 && NamesEndWith(area, parts)) found.push_back(area);
  for (int i = 0; i < area->GetNumChildren(); ++i) FindNamed(area->GetChild(i), parts, found);
}

}  // namespace

std::string IdentifierText(const IdentifierTable& identifiers, const CAreaStruct& area) {
  std::string text;
  for (int i = 0; i < area.GetLevelWithLeadingZeros(); ++i) {
    if (!text.empty()) text += ' ';
    const LONG code = area.GetCode(i);
    const std::string* own = code == AREA_NO_CODE ? nullptr : identifiers.Text(area, i + 1);
    text += own != nullptr             ? *own
            : code == AREA_NO_CODE     ? std::string("x")
                                       : std::to_string(code);
  }
  return text;
}

CMapOb* FindArea(CVUMAMap& map, const IdentifierTable& identifiers, const std::string& text) {
  CMapOb* area = nullptr;
  if (const auto code = IdentifierCode(identifiers, text)) {
    if (map.Find(*code, area)) return area;
  }
  if (const auto code = ParseCodes(text)) {
    if (map.Find(*code, area)) return area;
  }
  std::vector<std::string> parts;
  for (const std::string& part : Split(text, "/")) {
    const std::string name = Trimmed(part);
    if (!name.empty()) parts.push_back(name);
  }
  std::vector<CMapOb*> found;
  if (!parts.empty()) FindNamed(&map, parts, found);
  if (found.size() == 1) return found[0];
  if (found.empty())
    throw SettingError(ParseCodes(text) ? "no area has the codes " + text
                                        : "no area has the identifier or name '" + text + "'");
  std::string list;
  constexpr std::size_t kListed = 8;
  for (std::size_t i = 0; i < found.size() && i < kListed; ++i) {
    const CMapOb* parent = found[i]->GetParent();
    list += (i ? ", " : "") +
            (parent != nullptr && parent->GetLevel() > 0 ? parent->GetName().ToUtf8() + "/" : "") +
            found[i]->GetName().ToUtf8() + " (" + IdentifierText(identifiers, found[i]->GetArea()) +
            ")";
  }
  if (found.size() > kListed) list += ", ... (" + std::to_string(found.size()) + " in all)";
  throw SettingError(std::to_string(found.size()) + " areas are named '" + text + "': " + list);
}

}  // namespace vuma::theme
