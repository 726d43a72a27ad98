// The identifiers of a map's areas as its source wrote them ("01001", "06", "FRA"), kept beside
// the map file so that hosts take and show them instead of the area codes they became. The
// file, NAME.codes.tsv beside NAME.map, is UTF-8 text of tab-separated lines under the header
// "level<TAB>parent codes<TAB>value<TAB>code": the level (from 1), the area codes of the levels
// above it separated by blanks (empty at level 1), the identifier's text, and the code it
// became at that level. A level the table does not list has identifiers that are its codes.
// Calls the platform's files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "vumamap/util/area_struct.h"

namespace vuma {

struct VUMAMAP_API IdentifierEntry {
  int level = 0;  // from 1
  std::vector<long> parentCodes;
  std::string text;
  long code = 0;
};

class VUMAMAP_API IdentifierTable {
 public:
  // The table's path beside a map file or compiled map file: its path with ".codes.tsv" in
  // place of the last part's extension ("out/x.map" gives "out/x.codes.tsv").
  static std::string PathBeside(const std::string& mapPath);

  // Reads the table at `path`; a missing file gives an empty table. False, with the reason in
  // `error` and the table empty, for a file that cannot be read or a line that is not one of
  // its lines. Linear in the file, plus the look-ups' sorting.
  bool Read(const std::string& path, std::string& error);
  // Writes the table whole; false, with the reason in `error`, when it cannot. A tab or line
  // break in a text becomes a blank.
  bool Write(const std::string& path, std::string& error) const;

  // Adds an entry; a later entry for the same level, parent and code replaces none.
  void Add(IdentifierEntry entry);
  const std::vector<IdentifierEntry>& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }
  // Whether the table lists identifiers at the level (from 1).
  bool HasLevel(int level) const;

  // The identifier's text of the area `code` at `level` (from 1), or nullptr when the table
  // has none. O(log n).
  const std::string* Text(const CAreaStruct& code, int level) const;
  // The code at `level` under the parent's codes of the identifier written exactly `text`.
  std::optional<long> Code(int level, const std::vector<long>& parentCodes,
                           const std::string& text) const;

 private:
  using CodeKey = std::tuple<int, std::vector<long>, long>;
  using TextKey = std::tuple<int, std::vector<long>, std::string>;
  std::vector<IdentifierEntry> m_entries;
  std::map<CodeKey, std::size_t> m_byCode;
  std::map<TextKey, long> m_byText;
};

}  // namespace vuma
