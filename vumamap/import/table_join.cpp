// The join of a table to a map's areas.
#include "vumamap/import/table_join.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "vumamap/import/import_outputs.h"
#include "vumamap/import/internal/code_table.h"
#include "vumamap/import/internal/decimals.h"
#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/internal/paths.h"
#include "vumamap/import/internal/table_text.h"

namespace vuma::import {

using internal::FieldNumber;

JoinResult::JoinResult() = default;
JoinResult::~JoinResult() = default;
JoinResult::JoinResult(JoinResult&&) noexcept = default;
JoinResult& JoinResult::operator=(JoinResult&&) noexcept = default;

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A name as names are compared: without blanks around it, in lower case.
std::wstring NameKey(const std::string& text) {
  std::wstring key = CString(Trimmed(text)).wstr();
  for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return key;
}

bool SameName(const std::string& a, const std::string& b) { return NameKey(a) == NameKey(b); }

// The column of that name, the same case first.
int ColumnIndex(const internal::Table& table, const std::string& name, const std::string& path) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < table.header.size(); ++i) {
      if (pass == 0 ? table.header[i] == name : SameName(table.header[i], name))
        return static_cast<int>(i);
    }
  }
  std::string columns;
  for (std::size_t i = 0; i < table.header.size(); ++i)
    columns += (i ? ", " : "") + table.header[i];
  throw ImportError("the table " + path + " has no column '" + name + "' (its columns: " +
                    columns + ")");
}

// Loads the map to join to; raises ImportError with the reason the map reader recorded, or
// for a damaged or short compiled map file.
void LoadMap(CVUMAMap& map, const std::string& mapPath) {
  bool loaded = false;
  try {
    loaded = map.Build(CString(mapPath), 0, 1) != 0;
  } catch (const CArchiveException&) {
    throw ImportError(mapPath + ": damaged or short compiled map file");
  } catch (const COleException&) {
    throw ImportError(mapPath + ": damaged or short compiled map file");
  }
  if (loaded) return;
  const MessageRecord& failure = LastFailure();
  const bool said = failure && failure.id != IDS_MAP_NOT_LOADED;
  throw ImportError(mapPath + ": map not loaded" +
                    (said ? ": " + failure.text.substr(0, failure.text.find('\n')) : ""));
}

std::optional<long long> IntegerOf(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (std::size_t j = i; j < t.size(); ++j) {
    if (t[j] < '0' || t[j] > '9') return std::nullopt;
  }
  try {
    return std::stoll(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string RowText(std::size_t row) { return "row " + std::to_string(row + 1); }

std::string KeyText(const std::vector<std::string>& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) text += (i ? " / " : "") + Trimmed(keys[i]);
  return "'" + text + "'";
}

// The areas' codes for the keys of a row, level by level: from the values the map's import
// numbered where it numbered that level, else the key's integer.
class CodeMatcher {
 public:
  explicit CodeMatcher(const std::vector<NumberedValue>& numbered) {
    for (const NumberedValue& n : numbered) {
      m_numberedLevels.insert(n.level);
      m_byText[{n.level, n.parentCodes, n.value}] = n.code;
      if (const auto integer = IntegerOf(n.value)) {
        const IntegerKey key{n.level, n.parentCodes, *integer};
        const auto [it, added] = m_byInteger.emplace(key, n.code);
        if (!added && it->second != n.code) it->second = kAmbiguous;
      }
    }
  }

  std::optional<CAreaStruct> Code(const std::vector<std::string>& keys) const {
    CAreaStruct code;
    std::vector<long> parent;
    for (std::size_t l = 0; l < keys.size(); ++l) {
      const int level = static_cast<int>(l) + 1;
      std::optional<long> value;
      if (m_numberedLevels.count(level)) {
        const auto text = m_byText.find({level, parent, keys[l]});
        const auto trimmed = m_byText.find({level, parent, Trimmed(keys[l])});
        if (text != m_byText.end()) {
          value = text->second;
        } else if (trimmed != m_byText.end()) {
          value = trimmed->second;
        } else if (const auto integer = IntegerOf(keys[l])) {
          const auto found = m_byInteger.find({level, parent, *integer});
          if (found != m_byInteger.end() && found->second != kAmbiguous) value = found->second;
        }
      } else if (const auto integer = IntegerOf(keys[l])) {
        if (*integer >= std::numeric_limits<LONG>::min() &&
            *integer <= std::numeric_limits<LONG>::max() && *integer != AREA_NO_CODE)
          value = static_cast<long>(*integer);
      }
      if (!value) return std::nullopt;
      code.SetCode(static_cast<int>(l), static_cast<LONG>(*value));
      parent.push_back(*value);
    }
    return code;
  }

 private:
  static constexpr long kAmbiguous = AREA_NO_CODE;
  using TextKey = std::tuple<int, std::vector<long>, std::string>;
  using IntegerKey = std::tuple<int, std::vector<long>, long long>;
  std::set<int> m_numberedLevels;
  std::map<TextKey, long> m_byText;
  std::map<IntegerKey, long> m_byInteger;
};

// The path of names from depth 1 down to an area.
std::vector<std::wstring> NamePath(const CMapOb* area) {
  std::vector<std::wstring> path;
  for (const CMapOb* a = area; a != nullptr && a->GetLevel() > 0; a = a->GetParent())
    path.push_back(NameKey(a->GetName().ToUtf8()));
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

JoinResult Join(const std::string& mapPath, const std::string& tablePath,
                const JoinOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  internal::GdalScope gdal;
  if (o.keys.empty()) throw ImportError("a join needs the table's key columns");
  JoinResult result;
  JoinReport& report = result.report;
  report.table = tablePath;
  report.map = mapPath;

  internal::Table table = internal::ReadTable(tablePath, o.delimiter);
  report.delimiter = table.delimiter;
  report.rows = static_cast<long long>(table.rows.size());
  report.raggedRows = table.raggedRows;
  std::vector<int> keyColumns;
  for (const std::string& key : o.keys) keyColumns.push_back(ColumnIndex(table, key, tablePath));
  const auto isKey = [&keyColumns](int c) {
    return std::find(keyColumns.begin(), keyColumns.end(), c) != keyColumns.end();
  };

  // The decimal separator, from the fields of every column that is not a key.
  std::vector<const std::string*> fields;
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!isKey(static_cast<int>(c))) fields.push_back(&row[c]);
    }
  }
  report.decimal = o.decimal != 0 ? o.decimal : internal::DetectDecimal(fields);

  // The variables: those named, or every column more than half of whose fields are numbers.
  std::vector<int> varColumns;
  if (!o.vars.empty()) {
    for (const std::string& name : o.vars) varColumns.push_back(ColumnIndex(table, name, tablePath));
  } else {
    for (std::size_t c = 0; c < table.header.size(); ++c) {
      if (isKey(static_cast<int>(c))) continue;
      long long numbers = 0;
      long long filled = 0;
      for (const auto& row : table.rows) {
        double value = 0;
        int decimals = 0;
        const FieldNumber kind = internal::ParseNumber(row[c], report.decimal, value, decimals);
        filled += kind != FieldNumber::kEmpty;
        numbers += kind == FieldNumber::kNumber;
      }
      if (numbers * 2 > filled)
        varColumns.push_back(static_cast<int>(c));
      else
        report.otherColumns.push_back(table.header[c]);
    }
    if (varColumns.empty())
      throw ImportError("the table " + tablePath + " has no numeric column besides its keys");
  }

  // The map and its areas at the keys' depth.
  result.map = std::make_unique<CVUMAMap>();
  CVUMAMap& map = *result.map;
  LoadMap(map, mapPath);
  const int depth = static_cast<int>(o.keys.size());
  if (depth > DeepestLevel(&map))
    throw ImportError("the table gives " + std::to_string(depth) + " keys, but the map " +
                      mapPath + " has " + std::to_string(DeepestLevel(&map)) + " levels");
  const std::vector<CMapOb*> areas = AreasAtLevel(&map, depth);
  report.level = depth;
  report.levelName = map.GetLevelName(depth).ToUtf8();

  std::map<CAreaStruct, std::size_t> byCode;
  std::map<std::vector<std::wstring>, std::size_t> byName;
  std::set<std::vector<std::wstring>> sharedNames;
  for (std::size_t a = 0; a < areas.size(); ++a) {
    byCode.emplace(areas[a]->GetArea(), a);
    if (o.byName) {
      const auto path = NamePath(areas[a]);
      if (!byName.emplace(path, a).second) sharedNames.insert(path);
    }
  }
  const CodeMatcher matcher(o.byName ? std::vector<NumberedValue>()
                                     : internal::ReadCodeTable(CodeTablePath(mapPath)));

  // Each area's row.
  std::vector<long long> rowOf(areas.size(), -1);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    std::vector<std::string> keys;
    for (const int c : keyColumns) keys.push_back(table.rows[r][static_cast<std::size_t>(c)]);
    if (std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return Trimmed(k).empty(); })) {
      report.emptyKeys.Add(RowText(r));
      continue;
    }
    std::optional<std::size_t> area;
    if (o.byName) {
      std::vector<std::wstring> path;
      for (const std::string& k : keys) path.push_back(NameKey(k));
      if (sharedNames.count(path)) {
        report.ambiguousNames.Add(RowText(r) + ": " + KeyText(keys));
        continue;
      }
      const auto found = byName.find(path);
      if (found != byName.end()) area = found->second;
    } else if (const auto code = matcher.Code(keys)) {
      const auto found = byCode.find(*code);
      if (found != byCode.end()) area = found->second;
    }
    if (!area) {
      report.unmatchedKeys.Add(RowText(r) + ": " + KeyText(keys));
      continue;
    }
    if (rowOf[*area] >= 0) {
      report.duplicateKeys.Add(RowText(r) + ": " + KeyText(keys) + " (first " +
                               RowText(static_cast<std::size_t>(rowOf[*area])) + ")");
      continue;
    }
    rowOf[*area] = static_cast<long long>(r);
    ++report.matched;
  }
  if (report.matched == 0)
    throw ImportError("no row of " + tablePath + " names an area of " + mapPath + " at level " +
                      std::to_string(depth) + " (" + report.levelName + "): " +
                      std::to_string(report.unmatchedKeys.count) + " keys unmatched" +
                      (report.unmatchedKeys.examples.empty()
                           ? std::string()
                           : ", e.g. " + report.unmatchedKeys.examples[0]) +
                      "; nothing written");
  for (std::size_t a = 0; a < areas.size(); ++a) {
    if (rowOf[a] < 0)
      report.areasWithoutRow.Add("'" + areas[a]->GetName().ToUtf8() + "' (" +
                                 areas[a]->GetArea().GetAreasStr().ToUtf8() + ")");
  }

  // The records: every area at the depth, in tree order.
  const int nVars = static_cast<int>(varColumns.size());
  result.data = std::make_unique<CVUMAData>();
  CVUMAData& data = *result.data;
  data.SetNumVars(nVars);
  data.SetNumVarEntries(nVars + 1);
  std::vector<std::vector<double>> values(areas.size(), std::vector<double>(nVars, NO_VALUE));
  for (int v = 0; v < nVars; ++v) {
    const auto column = static_cast<std::size_t>(varColumns[static_cast<std::size_t>(v)]);
    report.variables.push_back(table.header[column]);
    data.SetVarName(v, CVUMAString(CString(table.header[column])));
    Tally bad;
    int decimals = 0;
    long long missing = 0;
    for (std::size_t a = 0; a < areas.size(); ++a) {
      if (rowOf[a] < 0) {
        ++missing;
        continue;
      }
      const std::string& field = table.rows[static_cast<std::size_t>(rowOf[a])][column];
      double value = 0;
      int fieldDecimals = 0;
      const FieldNumber kind = internal::ParseNumber(field, report.decimal, value, fieldDecimals);
      if (kind == FieldNumber::kNotNumber)
        bad.Add(RowText(static_cast<std::size_t>(rowOf[a])) + ": '" + Trimmed(field) + "'");
      if (kind != FieldNumber::kNumber) {
        ++missing;
        continue;
      }
      values[a][static_cast<std::size_t>(v)] = value;
      decimals = std::max(decimals, fieldDecimals);
    }
    data.SetVarDecs(v, decimals);
    report.decimals.push_back(decimals);
    report.badNumbers.push_back(bad);
    report.missing.push_back(missing);
  }
  CAreaData record;
  for (std::size_t a = 0; a < areas.size(); ++a) {
    record.SetArea(areas[a]->GetArea());
    record.SetNumValues(nVars + 1);
    for (int v = 0; v < nVars; ++v) record.SetValue(v, values[a][static_cast<std::size_t>(v)]);
    record.SetValue(nVars, 0.0);
    data.AddAreaData(record);
  }

  // The data file names the map it was joined to.
  data.SetMapFile(CVUMAString(CString(internal::WithoutExtension(mapPath))));
  data.SetNumDataLevels(depth);
  data.SetMapLabel(map.GetName());
  data.SetNoValue(CVUMAString(L"NA"));
  data.SetThousand(L',');
  data.SetDecimal(L'.');
  data.m_pMap = &map;
  map.m_pMapData = &data;
  map.SetAreaDataPointers(&data);
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace vuma::import
