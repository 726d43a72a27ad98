// The table of the categories' labels beside a map data file.
#include "vumamap/mapfiles/category_table.h"

#include <stdexcept>

#include "vumamap/mapfiles/internal/side_file.h"

namespace vuma {

namespace {

constexpr char kHeader[] = "variable\tcode\tlabel";
constexpr long kMostCodes = 1000000;

// "variable<TAB>code<TAB>label" into its parts, or false.
bool ParseLine(const std::string& line, std::string& variable, long& code, std::string& label) {
  const auto first = line.find('\t');
  if (first == std::string::npos || first == 0) return false;
  const auto second = line.find('\t', first + 1);
  if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos)
    return false;
  variable = line.substr(0, first);
  label = line.substr(second + 1);
  const std::string digits = line.substr(first + 1, second - first - 1);
  std::size_t used = 0;
  try {
    code = std::stol(digits, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == digits.size() && code >= 1 && code <= kMostCodes;
}

}  // namespace

std::string CategoryTable::PathBeside(const std::string& dataPath) {
  const auto slash = dataPath.find_last_of('/');
  const auto dot = dataPath.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? dataPath.substr(0, dot) : dataPath) + ".categories.tsv";
}

void CategoryTable::Set(const std::string& variable, std::vector<std::string> labels) {
  m_labels[variable] = std::move(labels);
}

const std::vector<std::string>* CategoryTable::Labels(const std::string& variable) const {
  const auto found = m_labels.find(variable);
  return found == m_labels.end() ? nullptr : &found->second;
}

bool CategoryTable::Read(const std::string& path, std::string& error) {
  m_labels.clear();
  std::map<std::string, std::vector<bool>> given;
  const auto take = [&](const std::string& line, int lineNumber) {
    std::string variable;
    std::string label;
    long code = 0;
    const bool parsed = ParseLine(line, variable, code, label);
    std::vector<std::string>& labels = m_labels[variable];
    std::vector<bool>& codes = given[variable];
    if (parsed && static_cast<std::size_t>(code) > labels.size()) {
      labels.resize(static_cast<std::size_t>(code));
      codes.resize(static_cast<std::size_t>(code));
    }
    if (!parsed || codes[static_cast<std::size_t>(code - 1)]) {
      error = path + ": line " + std::to_string(lineNumber) +
              (parsed ? " gives a code twice" : " is not a line of a table of categories");
      return false;
    }
    codes[static_cast<std::size_t>(code - 1)] = true;
    labels[static_cast<std::size_t>(code - 1)] = label;
    return true;
  };
  if (ReadSideLines(path, kHeader, take, error)) return true;
  m_labels.clear();
  return false;
}

bool CategoryTable::Write(const std::string& path, std::string& error) const {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [variable, labels] : m_labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      text += variable + "\t" + std::to_string(i + 1) + "\t" + OneField(labels[i]) + "\n";
    }
  }
  return WriteSideFile(path, text, error);
}

}  // namespace vuma
