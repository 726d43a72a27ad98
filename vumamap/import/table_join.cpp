// The join of a table to a map's areas.
#include "vumamap/import/table_join.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "vumamap/import/import_outputs.h"
#include "vumamap/import/internal/code_table.h"
#include "vumamap/import/internal/decimals.h"
#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/internal/map_data_links.h"
#include "vumamap/import/internal/name_key.h"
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

bool SameName(const std::string& a, const std::string& b) {
  return internal::NameKey(a) == internal::NameKey(b);
}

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

// The path of names from depth 1 down to an area, each as `key` makes it.
std::vector<std::string> NamePath(const CMapOb* area, std::string (*key)(const std::string&)) {
  std::vector<std::string> path;
  for (const CMapOb* a = area; a != nullptr && a->GetLevel() > 0; a = a->GetParent())
    path.push_back(key(a->GetName().ToUtf8()));
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<std::string> KeysOf(const std::vector<std::string>& keys,
                                std::string (*key)(const std::string&)) {
  std::vector<std::string> path;
  for (const std::string& k : keys) path.push_back(key(k));
  return path;
}

std::string NameText(const CMapOb* area) {
  std::string text;
  for (const CMapOb* a = area; a != nullptr && a->GetLevel() > 0; a = a->GetParent())
    text = a->GetName().ToUtf8() + (text.empty() ? "" : " / " + text);
  return "'" + text + "'";
}

// The columns a join reads: its keys and its variables, with the decimal separator.
struct TableColumns {
  std::vector<int> keys;
  std::vector<int> vars;
  std::size_t categories = 0;  // the last of vars are categorical
};

TableColumns ChooseColumns(const internal::Table& table, const JoinOptions& o,
                           const std::string& tablePath, JoinReport& report) {
  TableColumns columns;
  for (const std::string& key : o.keys) columns.keys.push_back(ColumnIndex(table, key, tablePath));
  const auto isKey = [&columns](int c) {
    return std::find(columns.keys.begin(), columns.keys.end(), c) != columns.keys.end();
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
  if (!o.vars.empty()) {
    for (const std::string& name : o.vars)
      columns.vars.push_back(ColumnIndex(table, name, tablePath));
  } else {
    for (std::size_t c = 0; c < table.header.size(); ++c) {
      const bool isCategory = std::find(o.categories.begin(), o.categories.end(),
                                        table.header[c]) != o.categories.end();
      if (isKey(static_cast<int>(c)) || isCategory) continue;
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
        columns.vars.push_back(static_cast<int>(c));
      else
        report.otherColumns.push_back(table.header[c]);
    }
    if (columns.vars.empty() && o.categories.empty())
      throw ImportError("the table " + tablePath + " has no numeric column besides its keys");
  }
  for (const std::string& name : o.categories) {
    const int c = ColumnIndex(table, name, tablePath);
    if (isKey(c) || std::find(columns.vars.begin(), columns.vars.end(), c) != columns.vars.end())
      throw ImportError("the column " + name + " is a key or a variable, not categories");
    columns.vars.push_back(c);
  }
  columns.categories = o.categories.size();
  if (columns.vars.size() > static_cast<std::size_t>(CVUMAData::kMaxVariables))
    throw ImportError("the table " + tablePath + " gives " + std::to_string(columns.vars.size()) +
                      " variables, more than the " + std::to_string(CVUMAData::kMaxVariables) +
                      " a map data file holds; name those wanted with --vars");
  return columns;
}

// What a row's keys name under one form of the keys.
constexpr long long kNoArea = -1;
constexpr long long kAmbiguous = -2;

// One way of reading the keys: the areas it reaches, at one depth, and each row's area.
struct KeyForm {
  std::string text;  // for the report
  int depth = 0;
  std::vector<CMapOb*> areas;
  std::vector<long long> rowArea;  // per row: an index into areas, kNoArea or kAmbiguous
  long long matches = 0;
  Tally withoutAccents;  // rows matched only once accents were left aside
  Tally nearMisses;      // unmatched rows whose name differs from an area's only in punctuation
};

// The keys of every row, or nothing for a row with an empty key.
std::vector<std::optional<std::vector<std::string>>> RowKeys(const internal::Table& table,
                                                            const std::vector<int>& columns) {
  std::vector<std::optional<std::vector<std::string>>> rows;
  for (const auto& row : table.rows) {
    std::vector<std::string> keys;
    for (const int c : columns) keys.push_back(Trimmed(row[static_cast<std::size_t>(c)]));
    const bool empty =
        std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return k.empty(); });
    rows.push_back(empty ? std::nullopt : std::optional<std::vector<std::string>>(keys));
  }
  return rows;
}

// Keys by name, level by level from the top.
KeyForm NameForm(CVUMAMap& map, int depth,
                 const std::vector<std::optional<std::vector<std::string>>>& rows) {
  KeyForm form;
  form.text = "names, level by level";
  form.depth = depth;
  form.areas = AreasAtLevel(&map, depth);
  std::map<std::vector<std::string>, long long> byName;
  std::map<std::vector<std::string>, long long> byLoose;
  for (std::size_t a = 0; a < form.areas.size(); ++a) {
    const auto index = static_cast<long long>(a);
    const auto [it, added] = byName.emplace(NamePath(form.areas[a], internal::NameKey), index);
    if (!added) it->second = kAmbiguous;
    const auto [loose, looseAdded] =
        byLoose.emplace(NamePath(form.areas[a], internal::LooseNameKey), index);
    if (!looseAdded) loose->second = kAmbiguous;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    long long area = kNoArea;
    if (rows[r]) {
      const auto found = byName.find(KeysOf(*rows[r], internal::NameKey));
      if (found != byName.end()) area = found->second;
      if (area >= 0 && KeysOf(*rows[r], internal::FoldedName) !=
                           NamePath(form.areas[static_cast<std::size_t>(area)], internal::FoldedName))
        form.withoutAccents.Add(RowText(r) + ": " + KeyText(*rows[r]) + " = " +
                                NameText(form.areas[static_cast<std::size_t>(area)]));
      if (area == kNoArea) {
        const auto near = byLoose.find(KeysOf(*rows[r], internal::LooseNameKey));
        if (near != byLoose.end() && near->second >= 0)
          form.nearMisses.Add(RowText(r) + ": " + KeyText(*rows[r]) + " ~ " +
                              NameText(form.areas[static_cast<std::size_t>(near->second)]));
      }
    }
    form.rowArea.push_back(area);
    form.matches += area >= 0;
  }
  return form;
}

// Keys by code, level by level from the top, through the source's identifiers where the map
// has them.
KeyForm CodeForm(CVUMAMap& map, int depth, const std::vector<NumberedValue>& identifiers,
                 const std::vector<std::optional<std::vector<std::string>>>& rows) {
  KeyForm form;
  form.text = "codes, level by level";
  form.depth = depth;
  form.areas = AreasAtLevel(&map, depth);
  std::map<CAreaStruct, long long> byCode;
  for (std::size_t a = 0; a < form.areas.size(); ++a)
    byCode.emplace(form.areas[a]->GetArea(), static_cast<long long>(a));
  const CodeMatcher matcher(identifiers);
  for (const auto& keys : rows) {
    long long area = kNoArea;
    if (keys) {
      if (const auto code = matcher.Code(*keys)) {
        const auto found = byCode.find(*code);
        if (found != byCode.end()) area = found->second;
      }
    }
    form.rowArea.push_back(area);
    form.matches += area >= 0;
  }
  return form;
}

// The identifier of an area at a level (from 1) as its source wrote it, or its code.
std::string IdentifierAt(const IdentifierTable& table, const CAreaStruct& code, int level) {
  const std::string* text = table.Text(code, level);
  return text != nullptr ? *text : std::to_string(code.GetCode(level - 1));
}

// An area's identifiers, level by level, as its source wrote them.
std::string IdentifiersOf(const IdentifierTable& table, const CAreaStruct& code, int depth) {
  std::string text;
  for (int l = 1; l <= depth; ++l) text += (l > 1 ? " " : "") + IdentifierAt(table, code, l);
  return text;
}

// One key for the deepest areas: their own identifiers when these are unique on their own
// (GEOID), or the full code, every level's identifier written one after another ("06037").
KeyForm DeepestForm(CVUMAMap& map, const IdentifierTable& table, bool fullCode,
                    const std::vector<std::optional<std::vector<std::string>>>& rows) {
  KeyForm form;
  form.depth = DeepestLevel(&map);
  const std::string levelName = map.GetLevelName(form.depth).ToUtf8();
  form.text = fullCode ? "one key, the full code of every level written together"
                       : "one key, the " + levelName + " identifiers alone";
  form.areas = AreasAtLevel(&map, form.depth);
  std::map<std::string, long long> byText;
  std::map<long long, long long> byNumber;
  bool unique = true;
  for (std::size_t a = 0; a < form.areas.size(); ++a) {
    const CAreaStruct& code = form.areas[a]->GetArea();
    std::string text;
    for (int l = fullCode ? 1 : form.depth; l <= form.depth; ++l) text += IdentifierAt(table, code, l);
    const auto index = static_cast<long long>(a);
    const auto [it, added] = byText.emplace(text, index);
    if (!added) {
      it->second = kAmbiguous;
      unique = false;
    }
    if (const auto number = IntegerOf(text)) {
      const auto [n, nAdded] = byNumber.emplace(*number, index);
      if (!nAdded) n->second = kAmbiguous;
    }
  }
  for (const auto& keys : rows) {
    long long area = kNoArea;
    if (keys && unique) {
      const auto text = byText.find(keys->front());
      if (text != byText.end()) {
        area = text->second;
      } else if (const auto number = IntegerOf(keys->front())) {
        const auto found = byNumber.find(*number);
        if (found != byNumber.end()) area = found->second;
      }
    }
    form.rowArea.push_back(area < 0 ? kNoArea : area);
    form.matches += area >= 0;
  }
  return form;
}

// The form of the keys that matches the most rows: level by level, or for one key on a map of
// several levels also the deepest level's identifiers alone and the full code.
KeyForm ChooseForm(CVUMAMap& map, const std::string& mapPath, const IdentifierTable& table,
                   const JoinOptions& o,
                   const std::vector<std::optional<std::vector<std::string>>>& rows) {
  const int depth = static_cast<int>(o.keys.size());
  if (depth > DeepestLevel(&map))
    throw ImportError("the table gives " + std::to_string(depth) + " keys, but the map " +
                      mapPath + " has " + std::to_string(DeepestLevel(&map)) + " levels");
  if (o.byName) return NameForm(map, depth, rows);
  std::vector<NumberedValue> identifiers;
  for (const IdentifierEntry& e : table.Entries())
    identifiers.push_back({e.level, e.parentCodes, e.text, e.code});
  KeyForm best = CodeForm(map, depth, identifiers, rows);
  if (depth != 1 || DeepestLevel(&map) == 1) return best;
  for (const bool fullCode : {false, true}) {
    KeyForm form = DeepestForm(map, table, fullCode, rows);
    if (form.matches > best.matches) best = std::move(form);
  }
  return best;
}

// Each area's row under the form; what does not meet goes to the report.
std::vector<long long> RowsOfAreas(const KeyForm& form, const IdentifierTable& table,
                                   const std::vector<std::optional<std::vector<std::string>>>& rows,
                                   JoinReport& report) {
  std::vector<long long> rowOf(form.areas.size(), -1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r]) {
      report.emptyKeys.Add(RowText(r));
      continue;
    }
    const long long area = form.rowArea[r];
    if (area == kAmbiguous) {
      report.ambiguousNames.Add(RowText(r) + ": " + KeyText(*rows[r]));
      continue;
    }
    if (area == kNoArea) {
      report.unmatchedKeys.Add(RowText(r) + ": " + KeyText(*rows[r]));
      continue;
    }
    long long& first = rowOf[static_cast<std::size_t>(area)];
    if (first >= 0) {
      report.duplicateKeys.Add(RowText(r) + ": " + KeyText(*rows[r]) + " (first " +
                               RowText(static_cast<std::size_t>(first)) + ")");
      continue;
    }
    first = static_cast<long long>(r);
    ++report.matched;
  }
  for (std::size_t a = 0; a < form.areas.size(); ++a) {
    if (rowOf[a] < 0)
      report.areasWithoutRow.Add("'" + form.areas[a]->GetName().ToUtf8() + "' (" +
                                 IdentifiersOf(table, form.areas[a]->GetArea(), form.depth) + ")");
  }
  return rowOf;
}

// A categorical column's codes per area (missing for an area without a row or with an empty
// field), from 1 in order of the number of areas, the largest category first (ties by text);
// its labels are set in `categories`.
std::vector<double> CategoryCodes(const internal::Table& table, std::size_t column,
                                  const std::vector<long long>& rowOf, CategoryTable& categories) {
  std::vector<std::string> texts(rowOf.size());
  std::map<std::string, long long> areas;
  for (std::size_t a = 0; a < rowOf.size(); ++a) {
    if (rowOf[a] < 0) continue;
    texts[a] = Trimmed(table.rows[static_cast<std::size_t>(rowOf[a])][column]);
    if (!texts[a].empty()) ++areas[texts[a]];
  }
  std::vector<std::pair<std::string, long long>> order(areas.begin(), areas.end());
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.second > y.second; });
  std::map<std::string, double> code;
  std::vector<std::string> labels;
  for (const auto& [text, n] : order) {
    labels.push_back(text);
    code[text] = static_cast<double>(labels.size());
  }
  categories.Set(table.header[column], std::move(labels));
  std::vector<double> codes(rowOf.size(), NO_VALUE);
  for (std::size_t a = 0; a < rowOf.size(); ++a) {
    if (!texts[a].empty()) codes[a] = code[texts[a]];
  }
  return codes;
}

// The records: every area at the depth, in tree order, with its row's values; the last
// `nCategories` variables are categorical.
void BuildRecords(const internal::Table& table, const std::vector<int>& varColumns,
                  std::size_t nCategories, const std::vector<CMapOb*>& areas,
                  const std::vector<long long>& rowOf, CVUMAData& data, JoinReport& report,
                  CategoryTable& categories) {
  const int nVars = static_cast<int>(varColumns.size());
  data.SetNumVars(nVars);
  data.SetNumVarEntries(nVars + 1);
  std::vector<std::vector<double>> values(areas.size(), std::vector<double>(nVars, NO_VALUE));
  for (int v = 0; v < nVars; ++v) {
    const auto column = static_cast<std::size_t>(varColumns[static_cast<std::size_t>(v)]);
    report.variables.push_back(table.header[column]);
    data.SetVarName(v, CVUMAString(CString(table.header[column])));
    if (static_cast<std::size_t>(v) + nCategories >= varColumns.size()) {
      const std::vector<double> codes = CategoryCodes(table, column, rowOf, categories);
      long long missing = 0;
      for (std::size_t a = 0; a < areas.size(); ++a) {
        values[a][static_cast<std::size_t>(v)] = codes[a];
        missing += codes[a] == NO_VALUE;
      }
      data.SetVarDecs(v, 0);
      report.decimals.push_back(0);
      report.badNumbers.emplace_back();
      report.missing.push_back(missing);
      continue;
    }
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

  const internal::Table table = internal::ReadTable(tablePath, o.delimiter);
  report.delimiter = table.delimiter;
  report.rows = static_cast<long long>(table.rows.size());
  report.raggedRows = table.raggedRows;
  const TableColumns columns = ChooseColumns(table, o, tablePath, report);

  result.map = std::make_unique<CVUMAMap>();
  CVUMAMap& map = *result.map;
  LoadMap(map, mapPath);
  const auto rows = RowKeys(table, columns.keys);
  IdentifierTable identifiers;
  std::string error;
  if (!identifiers.Read(CodeTablePath(mapPath), error)) throw ImportError(error);
  const KeyForm form = ChooseForm(map, mapPath, identifiers, o, rows);
  report.level = form.depth;
  report.levelName = map.GetLevelName(form.depth).ToUtf8();
  report.keyForm = form.text;
  report.withoutAccents = form.withoutAccents;
  report.nearMisses = form.nearMisses;
  const std::vector<long long> rowOf = RowsOfAreas(form, identifiers, rows, report);
  if (report.matched == 0)
    throw ImportError("no row of " + tablePath + " names an area of " + mapPath + " at level " +
                      std::to_string(form.depth) + " (" + report.levelName + "): " +
                      std::to_string(report.unmatchedKeys.count) + " keys unmatched" +
                      (report.unmatchedKeys.examples.empty()
                           ? std::string()
                           : ", e.g. " + report.unmatchedKeys.examples[0]) +
                      "; nothing written");

  result.data = std::make_unique<CVUMAData>();
  BuildRecords(table, columns.vars, columns.categories, form.areas, rowOf, *result.data, report,
               result.categories);
  // The data file names the map it was joined to.
  result.data->SetMapFile(CVUMAString(CString(vuma::WithoutExtension(mapPath))));
  internal::LinkData(map, *result.data, form.depth, map.GetName());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace vuma::import
