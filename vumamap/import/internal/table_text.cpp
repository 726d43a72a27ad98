// A table read through GDAL's CSV line parser, and the numbers in its fields.
#include "vumamap/import/internal/table_text.h"

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <charconv>
#include <memory>

#include "vumamap/import/import_errors.h"
#include "vumamap/import/internal/decimals.h"
#include "vumamap/import/internal/paths.h"

namespace vuma::import::internal {

namespace {

constexpr char kDelimiters[] = {',', ';', '\t', '|'};
// Decimals tried for a number written with an exponent; tiny values need many.
constexpr int kMaxExponentDecimals = 30;
constexpr std::size_t kFirstLineBytes = 1 << 16;

struct CloseFile {
  void operator()(VSILFILE* f) const { VSIFCloseL(f); }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line reader stops at a NUL byte, which would swallow the rest of the table into one
// field; a text table has none, so one is refused where it is.
void RequireNoNul(VSILFILE* file, const std::string& path) {
  char block[1 << 16];
  long long line = 1;
  std::size_t n = 0;
  while ((n = VSIFReadL(block, 1, sizeof block, file)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (block[i] == '\n') ++line;
      if (block[i] == '\0')
        throw ImportError("the table " + path + " holds a NUL byte in line " +
                          std::to_string(line) + "; a text table has none");
    }
  }
  VSIRewindL(file);
}

}  // namespace

char DetectDelimiter(const std::string& line) {
  int counts[sizeof kDelimiters] = {};
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (std::size_t d = 0; d < sizeof kDelimiters; ++d) counts[d] += c == kDelimiters[d];
  }
  std::size_t best = 0;
  for (std::size_t d = 1; d < sizeof kDelimiters; ++d) {
    if (counts[d] > counts[best]) best = d;
  }
  return kDelimiters[best];
}

Table ReadTable(const std::string& path, char delimiter) {
  const std::string refusal = SourceRefusal(path);
  if (!refusal.empty()) throw ImportError(refusal);
  std::unique_ptr<VSILFILE, CloseFile> file(VSIFOpenL(path.c_str(), "rb"));
  if (!file) throw ImportError("cannot open the table " + path);
  RequireNoNul(file.get(), path);
  Table table;
  if (delimiter == 0) {
    std::string first(kFirstLineBytes, '\0');
    first.resize(VSIFReadL(first.data(), 1, first.size(), file.get()));
    bool quoted = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (first[i] == '"') quoted = !quoted;
      if (!quoted && (first[i] == '\n' || first[i] == '\r')) {
        first.resize(i);
        break;
      }
    }
    delimiter = DetectDelimiter(first);
    VSIRewindL(file.get());
  }
  table.delimiter = delimiter;
  const char delimiters[2] = {delimiter, '\0'};
  bool haveHeader = false;
  for (;;) {
    char** fields = CSVReadParseLine3L(file.get(), 0, delimiters, true, false, false, true);
    if (fields == nullptr) break;
    const CPLStringList list(fields);  // takes ownership
    if (list.Count() == 0 || (list.Count() == 1 && CPLString(list[0]).Trim().empty())) continue;
    std::vector<std::string> row;
    for (int i = 0; i < list.Count(); ++i) row.push_back(list[i]);
    if (!haveHeader) {
      for (std::string& name : row) name = CPLString(name).Trim();
      table.header = std::move(row);
      haveHeader = true;
      continue;
    }
    if (row.size() != table.header.size()) ++table.raggedRows;
    row.resize(table.header.size());
    table.rows.push_back(std::move(row));
  }
  if (!haveHeader) throw ImportError("the table " + path + " has no header line");
  return table;
}

FieldNumber ParseNumber(const std::string& field, char decimal, double& value, int& decimals) {
  const auto begin = field.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return FieldNumber::kEmpty;
  const auto end = field.find_last_not_of(" \t\r\n") + 1;
  const char thousands = decimal == ',' ? '.' : ',';
  std::string normal;
  std::size_t i = begin;
  if (field[i] == '+' || field[i] == '-') {
    if (field[i] == '-') normal += '-';
    ++i;
  }
  int digits = 0;
  int groupDigits = 0;
  bool grouped = false;
  for (; i < end; ++i) {
    const char c = field[i];
    if (IsDigit(c)) {
      normal += c;
      ++digits;
      ++groupDigits;
    } else if (c == thousands) {
      if (digits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
        return FieldNumber::kNotNumber;
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
  }
  if (grouped && groupDigits != 3) return FieldNumber::kNotNumber;
  int fraction = 0;
  if (i < end && field[i] == decimal) {
    normal += '.';
    for (++i; i < end && IsDigit(field[i]); ++i, ++fraction) normal += field[i];
  }
  if (digits == 0 && fraction == 0) return FieldNumber::kNotNumber;
  bool exponent = false;
  if (i < end && (field[i] == 'e' || field[i] == 'E')) {
    exponent = true;
    normal += 'e';
    ++i;
    if (i < end && (field[i] == '+' || field[i] == '-')) normal += field[i++];
    const std::size_t first = i;
    for (; i < end && IsDigit(field[i]); ++i) normal += field[i];
    if (i == first) return FieldNumber::kNotNumber;
  }
  if (i != end) return FieldNumber::kNotNumber;
  double parsed = 0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
  if (res.ec != std::errc() || res.ptr != normal.data() + normal.size())
    return FieldNumber::kNotNumber;
  value = parsed;
  decimals = exponent ? FewestDecimals(parsed, kMaxExponentDecimals) : fraction;
  return FieldNumber::kNumber;
}

char DetectDecimal(const std::vector<const std::string*>& fields) {
  long long pointOnly = 0;
  long long commaOnly = 0;
  double value = 0;
  int decimals = 0;
  for (const std::string* field : fields) {
    const bool point = ParseNumber(*field, '.', value, decimals) == FieldNumber::kNumber;
    const bool comma = ParseNumber(*field, ',', value, decimals) == FieldNumber::kNumber;
    pointOnly += point && !comma;
    commaOnly += comma && !point;
  }
  return commaOnly > pointOnly ? ',' : '.';
}

}  // namespace vuma::import::internal
