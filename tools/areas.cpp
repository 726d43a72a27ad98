// Walks over the area tree for the host's commands.
#include "tools/areas.h"

#include <algorithm>
#include <charconv>

namespace vuma::cli {

namespace {

void CollectAtLevel(CMapOb* area, int level, std::vector<CMapOb*>& out) {
  if (area->GetLevel() == level) {
    out.push_back(area);
    return;
  }
  for (int i = 0; i < area->GetNumChildren(); ++i) CollectAtLevel(area->GetChild(i), level, out);
}

void CollectRings(const CMapOb* area, std::vector<const CPolygon*>& out) {
  for (int i = 0; i < area->GetNumPolygons(); ++i) out.push_back(area->GetPoly(i));
  for (int i = 0; i < area->GetNumChildren(); ++i) CollectRings(area->GetChild(i), out);
}

}  // namespace

std::vector<CMapOb*> AreasAtLevel(CMapOb* root, int level) {
  std::vector<CMapOb*> out;
  CollectAtLevel(root, level, out);
  return out;
}

std::vector<const CPolygon*> RingsOf(const CMapOb* area) {
  std::vector<const CPolygon*> rings;
  if (area->GetNumPolygons() > 0) {
    for (int i = 0; i < area->GetNumPolygons(); ++i) rings.push_back(area->GetPoly(i));
  } else {
    CollectRings(area, rings);
  }
  return rings;
}

int DeepestLevel(const CMapOb* root) {
  int deepest = root->GetLevel();
  for (int i = 0; i < root->GetNumChildren(); ++i)
    deepest = std::max(deepest, DeepestLevel(root->GetChild(i)));
  return deepest;
}

bool ParseCodes(const std::string& text, CAreaStruct& area) {
  area = CAreaStruct();
  int level = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    if (level >= CAreaStruct::MAX_LEVELS) return false;
    const std::string token = text.substr(i, j - i);
    if (token == "x" || token == "X") {
      area.SetCode(level++, AREA_NO_CODE);
    } else {
      LONG code = 0;
      const char* end = token.data() + token.size();
      const auto res = std::from_chars(token.data(), end, code);
      if (res.ec != std::errc() || res.ptr != end) return false;
      area.SetCode(level++, code);
    }
    i = j;
  }
  return level > 0;
}

std::string CodesText(const CAreaStruct& area) {
  std::string text;
  for (int i = 0; i < area.GetLevelWithLeadingZeros(); ++i) {
    if (!text.empty()) text += ' ';
    const LONG code = area.GetCode(i);
    text += code == AREA_NO_CODE ? std::string("x") : std::to_string(code);
  }
  return text;
}

}  // namespace vuma::cli
