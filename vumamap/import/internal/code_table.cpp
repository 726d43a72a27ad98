// The table of numbered values.
#include "vumamap/import/internal/code_table.h"

#include <fstream>

#include "vumamap/vumamap.h"

namespace vuma::import::internal {

namespace {

constexpr char kHeader[] = "level\tparent codes\tvalue\tcode";

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool ToLong(const std::string& text, long& value) {
  std::size_t used = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

}  // namespace

void WriteCodeTable(const std::string& path, const std::vector<NumberedValue>& numbered) {
  std::string text = std::string(kHeader) + "\n";
  for (const NumberedValue& n : numbered) {
    text += std::to_string(n.level) + "\t";
    for (std::size_t i = 0; i < n.parentCodes.size(); ++i)
      text += (i ? " " : "") + std::to_string(n.parentCodes[i]);
    std::string value = n.value;
    for (char& c : value) {
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    text += "\t" + value + "\t" + std::to_string(n.code) + "\n";
  }
  CFile file;
  CFileException error;
  if (!file.Open(CString(path), CFile::modeCreate | CFile::modeWrite, &error))
    throw ImportError("cannot create " + path, ErrorKind::kCannotWrite);
  try {
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
  } catch (const CFileException&) {
    throw ImportError("cannot write " + path, ErrorKind::kCannotWrite);
  }
}

std::vector<NumberedValue> ReadCodeTable(const std::string& path) {
  std::vector<NumberedValue> numbered;
  std::ifstream in(path, std::ios::binary);
  if (!in) return numbered;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1 && line == kHeader) continue;
    const std::vector<std::string> fields = SplitTabs(line);
    NumberedValue n;
    long level = 0;
    bool ok = fields.size() == 4 && ToLong(fields[0], level) && ToLong(fields[3], n.code) &&
              level >= 1 && level <= CVUMAData::kMaxDataLevels;
    n.level = static_cast<int>(level);
    std::string::size_type start = 0;
    while (ok && start < fields[1].size()) {
      const auto blank = fields[1].find(' ', start);
      long code = 0;
      ok = ToLong(fields[1].substr(start, blank == std::string::npos ? blank : blank - start), code);
      n.parentCodes.push_back(code);
      start = blank == std::string::npos ? fields[1].size() : blank + 1;
    }
    if (!ok || static_cast<int>(n.parentCodes.size()) != n.level - 1)
      throw ImportError(path + ": line " + std::to_string(lineNumber) +
                        " is not a line of a table of numbered values");
    n.value = fields[2];
    numbered.push_back(std::move(n));
  }
  return numbered;
}

}  // namespace vuma::import::internal
