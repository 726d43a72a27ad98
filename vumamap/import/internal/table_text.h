// A table's text: a CSV file read with GDAL's CSV line parser (quoted fields, a byte order
// mark, the delimiter given or the one the header line uses most), and the numbers in its
// fields, written with a decimal point or a decimal comma. Calls GDAL's CPL files and CSV
// parser only.
#pragma once

#include <string>
#include <vector>

namespace vuma::import::internal {

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each as long as the header
  long long raggedRows = 0;                    // rows with more or fewer fields than the header
  char delimiter = ',';
};

// The delimiter among ',', ';', '\t' and '|' that occurs most often outside quotes in `line`,
// the first of them on a tie; ',' when there is none.
char DetectDelimiter(const std::string& line);

// Reads the table; delimiter 0 detects it from the first line. Empty lines are skipped.
// Raises ImportError for a file that cannot be read or has no header line. Cost: linear in the
// file.
Table ReadTable(const std::string& path, char delimiter);

enum class FieldNumber { kEmpty, kNumber, kNotNumber };

// Reads a field as a number: blanks around it ignored, an optional sign, digits (optionally
// grouped by three with the separator that is not `decimal`), an optional decimal part after
// `decimal` and an optional exponent. `decimals` receives the digits after the separator, or,
// with an exponent, the fewest decimals that write the value exactly.
FieldNumber ParseNumber(const std::string& field, char decimal, double& value, int& decimals);

// The decimal separator that the fields use: ',' when more of them are numbers only with a
// decimal comma than only with a decimal point, else '.'.
char DetectDecimal(const std::vector<const std::string*>& fields);

}  // namespace vuma::import::internal
