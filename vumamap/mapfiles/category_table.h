// The labels of a map data file's categorical variables: a variable made from a text field
// holds codes 1..k, and this table, NAME.categories.tsv beside NAME.mdf, names them. It is
// UTF-8 text of tab-separated lines under the header "variable<TAB>code<TAB>label": the
// variable's name as the data file has it, the code, and the category's label. The codes of a
// variable run from 1 in order of the number of areas in each category, the largest first.
// Calls the platform's files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vumamap/platform/api.h"

namespace vuma {

class VUMAMAP_API CategoryTable {
 public:
  // The table's path beside a map data file: its path with ".categories.tsv" in place of the
  // last part's extension ("out/x.mdf" gives "out/x.categories.tsv").
  static std::string PathBeside(const std::string& dataPath);

  // Reads the table at `path`; a missing file gives an empty table. False, with the reason in
  // `error` and the table empty, for a file that cannot be read or a line that is not one of
  // its lines (a code below 1, or one given twice for a variable).
  bool Read(const std::string& path, std::string& error);
  // Writes the table whole; false, with the reason in `error`, when it cannot. A tab or line
  // break in a label becomes a blank.
  bool Write(const std::string& path, std::string& error) const;

  // Sets the labels of a variable, of codes 1, 2, ... in order.
  void Set(const std::string& variable, std::vector<std::string> labels);
  // The labels of a variable's codes from 1 (an empty text for a code the file skips), or
  // nullptr when the variable is not categorical. Names compare exactly.
  const std::vector<std::string>* Labels(const std::string& variable) const;
  bool Empty() const { return m_labels.empty(); }

 private:
  std::map<std::string, std::vector<std::string>> m_labels;
};

}  // namespace vuma
