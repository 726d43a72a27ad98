// The coordinate system file beside a map.
#include "vumamap/mapfiles/crs_file.h"

#include <fstream>
#include <sstream>

#include "vumamap/mapfiles/identifier_table.h"
#include "vumamap/mapfiles/internal/side_file.h"

namespace vuma {

std::string CrsFilePath(const std::string& mapPath) {
  const std::string codes = IdentifierTable::PathBeside(mapPath);
  return codes.substr(0, codes.size() - std::char_traits<char>::length(".codes.tsv")) + ".prj";
}

std::string ReadCrsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  const std::string definition = text.str();
  const auto first = definition.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return definition.substr(first, definition.find_last_not_of(" \t\r\n") - first + 1);
}

bool WriteCrsFile(const std::string& path, const std::string& definition, std::string& error) {
  const std::string text = definition + "\n";
  return WriteSideFile(path, text, error);
}

}  // namespace vuma
