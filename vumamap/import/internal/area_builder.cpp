// The areas of an import, their codes, the tree and the records.
#include "vumamap/import/internal/area_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "vumamap/import/internal/decimals.h"

namespace vuma::import::internal {

namespace {

// Whether two codes agree on the levels above `level`.
bool SameParent(const CAreaStruct& a, const CAreaStruct& b, int level) {
  for (int l = 0; l < level; ++l) {
    if (a.GetCode(l) != b.GetCode(l)) return false;
  }
  return true;
}

bool ParentBefore(const CAreaStruct& a, const CAreaStruct& b, int level) {
  for (int l = 0; l < level; ++l) {
    if (a.GetCode(l) != b.GetCode(l)) return a.GetCode(l) < b.GetCode(l);
  }
  return false;
}

// The code of `code` cut after `level` (0-based): the group that holds it at that level.
CAreaStruct Prefix(const CAreaStruct& code, int level) {
  CAreaStruct prefix = code;
  for (int l = level + 1; l < CAreaStruct::MAX_LEVELS; ++l) prefix.SetCode(l, AREA_NO_CODE);
  return prefix;
}

bool FitsCode(long long value) {
  return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max() &&
         value != AREA_NO_CODE;
}

void Widen(const CPolygon& polygon, float& minX, float& minY, float& maxX, float& maxY) {
  for (int i = 0; i < polygon.GetSizeF(); ++i) {
    const tagVUMAPOINTF p = polygon.GetPointF(i);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
}

// A text made of decimal digits alone.
bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::vector<long> ParentCodes(const CAreaStruct& code, int level) {
  std::vector<long> parent;
  for (int l = 0; l < level; ++l) parent.push_back(code.GetCode(l));
  return parent;
}

std::string AreaExample(const AreaBuilder::Area& area) {
  std::string text = "feature " + std::to_string(area.firstFeature);
  if (!area.names.empty() && !area.names.back().empty()) text += " '" + area.names.back() + "'";
  return text;
}

}  // namespace

std::string IntegerKey(long long value) { return std::to_string(value); }

std::string MissingKey(long long feature) { return std::string(1, '\0') + std::to_string(feature); }

bool IsMissingKey(const std::string& key) { return !key.empty() && key[0] == '\0'; }

std::string RealKey(double value) {
  char buffer[32];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, res.ptr);
}

AreaBuilder::AreaBuilder(std::vector<LevelKeys> levels, int nVars)
    : m_levels(std::move(levels)), m_nVars(nVars) {}

AreaBuilder::~AreaBuilder() = default;

std::string AreaBuilder::FullKey(const std::vector<std::string>& keys, int nLevels) const {
  std::string key;
  for (int l = 0; l < nLevels; ++l) {
    const std::string& k = keys[static_cast<std::size_t>(l)];
    key += std::to_string(k.size());
    key += ':';
    key += k;
  }
  return key;
}

AreaBuilder::Area& AreaBuilder::Find(const std::vector<std::string>& keys, long long feature,
                                     bool& isNew) {
  m_keyBuffer = FullKey(keys, static_cast<int>(m_levels.size()));
  const auto found = m_index.find(m_keyBuffer);
  isNew = found == m_index.end();
  if (!isNew) return *m_areas[found->second];
  auto area = std::make_unique<Area>();
  area->keys = keys;
  area->names.resize(m_levels.size());
  area->values.assign(static_cast<std::size_t>(m_nVars), NO_VALUE);
  area->firstFeature = feature;
  m_index.emplace(m_keyBuffer, m_areas.size());
  m_areas.push_back(std::move(area));
  return *m_areas.back();
}

void AreaBuilder::NameGroup(const std::vector<std::string>& keys, int level,
                            const std::string& name) {
  if (!name.empty()) m_groupNames.emplace(FullKey(keys, level + 1), name);
}

void AreaBuilder::NumberLevel(int level, std::vector<Area*>& areas, ImportReport& report,
                              std::vector<NumberedValue>& numbered, const std::string& why) {
  const auto l = static_cast<std::size_t>(level);
  const KeyKind kind = m_levels[l].kind;
  struct Entry {
    Area* area;
    double number;  // reals and integers: the value
  };
  std::vector<Entry> entries;
  entries.reserve(areas.size());
  for (Area* a : areas)
    entries.push_back({a, kind == KeyKind::kText ? 0.0 : std::strtod(a->keys[l].c_str(), nullptr)});
  std::sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
    if (!SameParent(x.area->code, y.area->code, level))
      return ParentBefore(x.area->code, y.area->code, level);
    if (kind != KeyKind::kText && x.number != y.number) return x.number < y.number;
    return x.area->keys[l] < y.area->keys[l];
  });

  long code = 0;
  long highest = 0;
  const Entry* previous = nullptr;
  for (const Entry& e : entries) {
    const bool newParent = previous == nullptr || !SameParent(previous->area->code, e.area->code, level);
    if (newParent) code = 0;
    if (newParent || previous->area->keys[l] != e.area->keys[l]) {
      ++code;
      NumberedValue value;
      value.level = level + 1;
      for (int p = 0; p < level; ++p) value.parentCodes.push_back(e.area->code.GetCode(p));
      value.value = e.area->keys[l];
      value.code = code;
      numbered.push_back(std::move(value));
    }
    e.area->code.SetCode(level, code);
    highest = std::max(highest, code);
    previous = &e;
  }
  const LevelKeys& info = m_levels[l];
  std::string text = info.name + ": the values of " + info.field + " numbered 1 to " +
                     std::to_string(highest) + " in sorted order";
  if (level > 0) text += " within each " + m_levels[l - 1].name;
  if (!why.empty()) text += " (" + why + ")";
  report.numberedLevels.push_back(text);
}

bool AreaBuilder::DigitCodes(int level, std::vector<Area*>& areas,
                            std::vector<NumberedValue>& numbered, std::string& why) const {
  const auto l = static_cast<std::size_t>(level);
  const Area* digits = nullptr;
  const Area* other = nullptr;
  std::map<std::pair<std::vector<long>, long long>, const std::string*> seen;
  for (const Area* a : areas) {
    const std::string& text = a->keys[l];
    if (!IsDigits(text)) {
      other = a;
      continue;
    }
    digits = a;
    const long long value = text.size() <= 12 ? std::stoll(text) : -1;
    if (!FitsCode(value) || value < 0) {
      why = "'" + text + "' is too large for a code";
      return false;
    }
    const auto [it, added] = seen.emplace(std::make_pair(ParentCodes(a->code, level), value), &text);
    if (!added && *it->second != text) {
      why = "'" + *it->second + "' and '" + text + "' give the same number";
      return false;
    }
  }
  if (digits == nullptr) return false;
  if (other != nullptr) {
    why = "digit texts such as '" + digits->keys[l] + "' and others such as '" + other->keys[l] +
          "'";
    return false;
  }
  std::set<std::pair<std::vector<long>, long>> listed;
  for (Area* a : areas) {
    const long code = static_cast<long>(std::stoll(a->keys[l]));
    a->code.SetCode(level, code);
    std::vector<long> parent = ParentCodes(a->code, level);
    if (listed.emplace(parent, code).second)
      numbered.push_back({level + 1, std::move(parent), a->keys[l], code});
  }
  return true;
}

void AreaBuilder::GiveCodes(std::vector<Area*>& areas, ImportReport& report,
                            std::vector<NumberedValue>& numbered) {
  for (int level = 0; level < static_cast<int>(m_levels.size()); ++level) {
    const auto l = static_cast<std::size_t>(level);
    std::vector<Area*> coded;
    std::vector<Area*> uncoded;
    for (Area* a : areas) (IsMissingKey(a->keys[l]) ? uncoded : coded).push_back(a);
    CodeLevel(level, coded, report, numbered);
    // A feature without a code is an area of its own, numbered after the highest code.
    long highest = 0;
    for (const Area* a : coded) highest = std::max<long>(highest, a->code.GetCode(level));
    for (Area* a : uncoded) a->code.SetCode(level, ++highest);
  }
}

void AreaBuilder::CodeLevel(int level, std::vector<Area*>& areas, ImportReport& report,
                            std::vector<NumberedValue>& numbered) {
  const auto l = static_cast<std::size_t>(level);
  if (m_levels[l].kind == KeyKind::kText) {
    std::string why;
    if (!DigitCodes(level, areas, numbered, why)) NumberLevel(level, areas, report, numbered, why);
    return;
  }
  // A real field whose values are all whole numbers (as a shapefile declares its integers)
  // gives them as they are, like an integer field.
  bool integers = true;
  for (const Area* a : areas) {
    if (!integers) break;
    const double value = std::strtod(a->keys[l].c_str(), nullptr);
    integers = std::trunc(value) == value && FitsCode(static_cast<long long>(value));
  }
  if (!integers) {
    NumberLevel(level, areas, report, numbered, "");
    return;
  }
  for (Area* a : areas)
    a->code.SetCode(level, static_cast<LONG>(std::strtod(a->keys[l].c_str(), nullptr)));
}

std::string AreaBuilder::KeyName(const Area& area, int level) {
  const std::string& key = area.keys[static_cast<std::size_t>(level)];
  return IsMissingKey(key) ? "feature " + key.substr(1) : key;
}

CMapOb* AreaBuilder::MakeGroup(const Area& first, int level, CMapOb* parent) {
  const auto found = m_groupNames.find(FullKey(first.keys, level + 1));
  const std::string name =
      found != m_groupNames.end() ? found->second : KeyName(first, level);
  auto* group = new CMapOb(CVUMAString(CString(name)), Prefix(first.code, level));
  parent->AddChild(group);
  group->SetParent(parent);
  group->SetLevel(level + 1);
  return group;
}

void AreaBuilder::Build(CVUMAMap& map, CVUMAData& data, ImportReport& report,
                        std::vector<NumberedValue>& numbered,
                        const std::vector<int>& maxDecimals) {
  std::vector<Area*> areas;
  areas.reserve(m_areas.size());
  for (const auto& a : m_areas) {
    // Kept in the tree and the data, so that legends count it, but drawn by no polygon.
    if (a->outer.empty()) report.areasWithoutRings.Add(AreaExample(*a));
    areas.push_back(a.get());
  }
  GiveCodes(areas, report, numbered);
  std::sort(areas.begin(), areas.end(),
            [](const Area* a, const Area* b) { return a->code < b->code; });

  // Each variable's decimals, then its values as those decimals write them.
  report.decimals.assign(static_cast<std::size_t>(m_nVars), 0);
  report.missing.assign(static_cast<std::size_t>(m_nVars), 0);
  for (int v = 0; v < m_nVars; ++v) {
    const auto j = static_cast<std::size_t>(v);
    int decimals = 0;
    for (const Area* a : areas) {
      const double value = a->values[j];
      if (AsWritten(value, decimals) != value) decimals = FewestDecimals(value, maxDecimals[j]);
    }
    for (Area* a : areas) {
      a->values[j] = AsWritten(a->values[j], decimals);
      if (a->values[j] == NO_VALUE) ++report.missing[j];
      if (a->conflict && v == 0) report.conflictingValues.Add(AreaExample(*a));
    }
    report.decimals[j] = decimals;
    data.SetVarDecs(v, decimals);
  }

  const int nLevels = static_cast<int>(m_levels.size());
  report.areasPerLevel.assign(m_levels.size(), 0);
  std::vector<CMapOb*> chain(m_levels.size(), nullptr);
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = -minX;
  float maxY = -minX;
  CAreaData record;
  for (Area* a : areas) {
    for (int level = 0; level + 1 < nLevels; ++level) {
      CMapOb*& group = chain[static_cast<std::size_t>(level)];
      if (group != nullptr && group->GetArea() == Prefix(a->code, level)) continue;
      group = MakeGroup(*a, level, level == 0 ? static_cast<CMapOb*>(&map) : chain[level - 1]);
      ++report.areasPerLevel[static_cast<std::size_t>(level)];
      for (int below = level + 1; below < nLevels; ++below) chain[below] = nullptr;
    }
    CMapOb* parent = nLevels == 1 ? static_cast<CMapOb*>(&map) : chain[nLevels - 2];
    const std::string name = a->names.back().empty() ? KeyName(*a, nLevels - 1) : a->names.back();
    auto* unit = new CMapOb(CVUMAString(CString(name)), a->code);
    parent->AddChild(unit);
    unit->SetParent(parent);
    unit->SetLevel(nLevels);
    ++report.areasPerLevel.back();

    float uMinX = std::numeric_limits<float>::max();
    float uMinY = uMinX;
    float uMaxX = -uMinX;
    float uMaxY = -uMinX;
    for (auto* list : {&a->outer, &a->holes}) {
      for (auto& polygon : *list) {
        Widen(*polygon, uMinX, uMinY, uMaxX, uMaxY);
        unit->AddPoly(polygon.release());
      }
      list->clear();
    }
    if (uMinX <= uMaxX) unit->SetBoundRectF(CRectF(uMinX, uMaxY, uMaxX, uMinY));
    minX = std::min(minX, uMinX);
    minY = std::min(minY, uMinY);
    maxX = std::max(maxX, uMaxX);
    maxY = std::max(maxY, uMaxY);

    record.SetArea(a->code);
    record.SetNumValues(m_nVars + 1);
    for (int v = 0; v < m_nVars; ++v) record.SetValue(v, a->values[static_cast<std::size_t>(v)]);
    record.SetValue(m_nVars, 0.0);
    data.AddAreaData(record);
  }
  if (minX <= maxX) map.SetBoundRectF(CRectF(minX, maxY, maxX, minY));
}

}  // namespace vuma::import::internal
