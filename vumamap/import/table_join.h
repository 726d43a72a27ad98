// The join of a table (a CSV file with a header line) to a map's areas: a map data file whose
// records hold the table's numeric columns for the areas its key columns name, by their codes
// or by their names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vumamap/import/import_errors.h"
#include "vumamap/vumamap.h"

namespace vuma::import {

struct JoinOptions {
  std::vector<std::string> keys;  // key columns, one per level from the top
  bool byName = false;            // the keys hold area names (any case, blanks around ignored)
  std::vector<std::string> vars;  // the variables; empty: every numeric column not a key
  // Text columns made categorical variables after the others: codes 1..k, the category of the
  // most areas first (ties by the text's bytes), their texts in JoinResult::categories.
  std::vector<std::string> categories;
  char delimiter = 0;             // ',', ';', '\t' or '|'; 0: the one the header line uses most
  char decimal = 0;               // '.' or ','; 0: detected from the values
};

struct JoinReport {
  std::string table;
  std::string map;
  char delimiter = ',';
  char decimal = '.';
  long long rows = 0;
  long long raggedRows = 0;  // rows with more or fewer fields than the header (cut or padded)
  int level = 0;             // the depth of the areas joined
  std::string levelName;
  long long matched = 0;     // rows joined to an area
  Tally unmatchedKeys;       // rows whose key no area has
  Tally emptyKeys;           // rows with an empty key
  Tally duplicateKeys;       // rows whose area an earlier row had (the first row kept)
  Tally ambiguousNames;      // by name: rows naming an area that several areas are named
  std::string keyForm;       // how the keys named the areas (level by level, one key, ...)
  Tally withoutAccents;      // by name: rows matched once accents were left aside
  Tally nearMisses;          // by name: rows not matched whose name differs only in punctuation
  Tally areasWithoutRow;     // areas at the level that no row names
  std::vector<std::string> variables;
  std::vector<int> decimals;
  std::vector<Tally> badNumbers;     // per variable: values that are no number (held missing)
  std::vector<long long> missing;    // per variable: areas without a value
  std::vector<std::string> otherColumns;  // not keys and not numeric, so not variables
  double seconds = 0;
};

struct VUMAMAP_API JoinResult {
  JoinResult();
  ~JoinResult();
  JoinResult(JoinResult&&) noexcept;
  JoinResult& operator=(JoinResult&&) noexcept;

  std::unique_ptr<CVUMAMap> map;
  std::unique_ptr<CVUMAData> data;
  JoinReport report;
  CategoryTable categories;  // the labels of the categorical variables' codes
};

// Loads the map (a map file, or a compiled map file without its map coordinates, so that the
// map data file refers to it rather than to a new copy) and joins the table to the areas at
// the depth of the number of keys: one record per such area in tree order, with the values
// of its row, or missing values for an area that no row names.
//
// The table is read with GDAL's CSV line parser: quoted fields (with delimiters, quotes and
// line breaks inside), UTF-8 with or without a byte order mark. A number is an optional sign,
// digits, optionally grouped by three with the separator that is not the decimal one, an
// optional decimal part and exponent; blanks around it are ignored. An empty field is a
// missing value; any other field that is no number is a missing value too and is reported.
// A column is numeric when more than half of its non-empty fields are numbers. A variable's
// decimals are the most that one of its fields writes, and at least the fewest that write each
// value exactly.
//
// Keys by code: a level whose identifiers the map's import kept (the table beside the map,
// CodeTablePath) matches the key's text, or the same integer ("7" and "07"); any other level
// matches the key's integer. One key on a map of several levels may also name the deepest
// areas by their own identifiers, when these are unique on their own (a GEOID), or by the full
// code, every level's identifier written together ("06037" for 06 and 037); the form that
// matches the most rows is taken, and the report names it. Keys by name match the areas'
// names level by level, with Unicode case folding and without accents (ICU); those matched
// only without their accents, and the rows that miss an area's name only by punctuation or
// blanks, are reported. A join that matches no row raises ImportError.
//
// Raises ImportError (a map or table that cannot be read, a key or variable column the table
// does not have, no numeric column). Cost: linear in the table's fields and the map's areas.
VUMAMAP_API JoinResult Join(const std::string& mapPath, const std::string& tablePath,
                            const JoinOptions& options);

// The join's report on one screen.
VUMAMAP_API std::string ReportText(const JoinReport& report);

}  // namespace vuma::import
