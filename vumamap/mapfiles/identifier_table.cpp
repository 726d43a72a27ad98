// The table of the areas' identifiers beside a map file.
#include "vumamap/mapfiles/identifier_table.h"

#include <climits>
#include <stdexcept>

#include "vumamap/mapfiles/internal/side_file.h"
#include "vumamap/util/file_extension.h"

namespace vuma {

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

// One line of the table, or false.
bool ParseLine(const std::string& line, IdentifierEntry& entry) {
  const std::vector<std::string> fields = SplitTabs(line);
  long level = 0;
  if (fields.size() != 4 || !ToLong(fields[0], level) || !ToLong(fields[3], entry.code) ||
      level < 1 || level > CAreaStruct::MAX_LEVELS)
    return false;
  entry.level = static_cast<int>(level);
  std::string::size_type start = 0;
  while (start < fields[1].size()) {
    const auto blank = fields[1].find(' ', start);
    long code = 0;
    if (!ToLong(fields[1].substr(start, blank == std::string::npos ? blank : blank - start), code))
      return false;
    entry.parentCodes.push_back(code);
    start = blank == std::string::npos ? fields[1].size() : blank + 1;
  }
  entry.text = fields[2];
  return static_cast<int>(entry.parentCodes.size()) == entry.level - 1;
}

std::vector<long> ParentOf(const CAreaStruct& code, int level) {
  std::vector<long> parent;
  for (int l = 0; l + 1 < level; ++l) parent.push_back(code.GetCode(l));
  return parent;
}

}  // namespace

std::string IdentifierTable::PathBeside(const std::string& mapPath) {
  return WithoutExtension(mapPath) + ".codes.tsv";
}

void IdentifierTable::Add(IdentifierEntry entry) {
  const std::size_t index = m_entries.size();
  m_byCode.emplace(CodeKey{entry.level, entry.parentCodes, entry.code}, index);
  m_byText.emplace(TextKey{entry.level, entry.parentCodes, entry.text}, entry.code);
  m_entries.push_back(std::move(entry));
}

bool IdentifierTable::HasLevel(int level) const {
  const auto it = m_byCode.lower_bound(CodeKey{level, {}, LONG_MIN});
  return it != m_byCode.end() && std::get<0>(it->first) == level;
}

const std::string* IdentifierTable::Text(const CAreaStruct& code, int level) const {
  if (m_entries.empty()) return nullptr;
  const auto found = m_byCode.find(CodeKey{level, ParentOf(code, level), code.GetCode(level - 1)});
  return found != m_byCode.end() ? &m_entries[found->second].text : nullptr;
}

std::optional<long> IdentifierTable::Code(int level, const std::vector<long>& parentCodes,
                                          const std::string& text) const {
  const auto found = m_byText.find(TextKey{level, parentCodes, text});
  if (found == m_byText.end()) return std::nullopt;
  return found->second;
}

bool IdentifierTable::Read(const std::string& path, std::string& error) {
  *this = IdentifierTable();
  const auto take = [&](const std::string& line, int lineNumber) {
    IdentifierEntry entry;
    if (!ParseLine(line, entry)) {
      error = path + ": line " + std::to_string(lineNumber) +
              " is not a line of a table of identifiers";
      return false;
    }
    Add(std::move(entry));
    return true;
  };
  if (ReadSideLines(path, kHeader, take, error)) return true;
  *this = IdentifierTable();
  return false;
}

bool IdentifierTable::Write(const std::string& path, std::string& error) const {
  std::string text = std::string(kHeader) + "\n";
  for (const IdentifierEntry& n : m_entries) {
    text += std::to_string(n.level) + "\t";
    for (std::size_t i = 0; i < n.parentCodes.size(); ++i)
      text += (i ? " " : "") + std::to_string(n.parentCodes[i]);
    text += "\t" + OneField(n.text) + "\t" + std::to_string(n.code) + "\n";
  }
  return WriteSideFile(path, text, error);
}

}  // namespace vuma
