// The areas of an import: the features gathered by the values of their levels' code fields,
// those values turned into area codes (integers as they are, others numbered in sorted order
// within their parent), and the area tree and the data records built from them in code order,
// with groups for the upper levels. Calls the library's tree and data classes.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vumamap/import/source_import.h"
#include "vumamap/vumamap.h"

namespace vuma::import::internal {

// How a level's values become codes: integers, and reals that are all whole numbers, are the
// codes themselves while every value fits an area code; other values are numbered, reals and
// integers by value, texts by their bytes.
enum class KeyKind { kInteger, kReal, kText };

struct LevelKeys {
  std::string name;
  std::string field;  // for the report; empty: the feature order
  KeyKind kind = KeyKind::kInteger;
};

// The key of a value: an integer's or a real's shortest decimal text, a text as it is.
std::string IntegerKey(long long value);
std::string RealKey(double value);
// The key of a feature without a code at a level: an area of its own, numbered after the
// level's highest code and named by its name field or as "feature N".
std::string MissingKey(long long feature);

class AreaBuilder {
 public:
  // One area: the features that share its keys.
  struct Area {
    std::vector<std::string> keys;   // per level
    std::vector<std::string> names;  // per level; empty until a feature gives one
    std::vector<std::unique_ptr<CPolygon>> outer;
    std::vector<std::unique_ptr<CPolygon>> holes;
    std::vector<double> values;      // per variable; NO_VALUE where missing
    bool conflict = false;           // features disagreed on a value
    long long firstFeature = 0;      // from 1
    CAreaStruct code;
  };

  AreaBuilder(std::vector<LevelKeys> levels, int nVars);
  ~AreaBuilder();

  // The area with these keys (one per level), made on first sight for the feature. `isNew`
  // tells which. Cost: one hash look-up.
  Area& Find(const std::vector<std::string>& keys, long long feature, bool& isNew);

  // The name of the group at `level` (0-based, above the deepest) that these keys lie in,
  // when it has none yet.
  void NameGroup(const std::vector<std::string>& keys, int level, const std::string& name);

  // Gives every area its code, then builds the tree below `map` (which must have no areas)
  // and one record per area in tree order in `data` (which must have its variables sized),
  // each variable with the fewest decimals, up to its maxDecimals, that write its values
  // exactly, and its values as those decimals write them. Areas without polygons are left out
  // (and counted in the report); the values numbered are appended to `numbered`. Cost:
  // O(n log n) in the areas, plus the points once for the bounds.
  void Build(CVUMAMap& map, CVUMAData& data, ImportReport& report,
             std::vector<NumberedValue>& numbered, const std::vector<int>& maxDecimals);

 private:
  std::string FullKey(const std::vector<std::string>& keys, int nLevels) const;
  void GiveCodes(std::vector<Area*>& areas, ImportReport& report,
                 std::vector<NumberedValue>& numbered);
  // The codes of one level for the areas that have a key there.
  void CodeLevel(int level, std::vector<Area*>& areas, ImportReport& report,
                 std::vector<NumberedValue>& numbered);
  // Texts made of digits alone are their numbers ("01001" is 1001), their texts listed in
  // `numbered`, unless a text is too large, two texts under one parent give one number, or
  // the level mixes digit texts and others: false, with why in `why` (empty: no digit text).
  bool DigitCodes(int level, std::vector<Area*>& areas, std::vector<NumberedValue>& numbered,
                  std::string& why) const;
  void NumberLevel(int level, std::vector<Area*>& areas, ImportReport& report,
                   std::vector<NumberedValue>& numbered, const std::string& why);
  static std::string KeyName(const Area& area, int level);
  CMapOb* MakeGroup(const Area& first, int level, CMapOb* parent);

  std::vector<LevelKeys> m_levels;
  int m_nVars;
  std::vector<std::unique_ptr<Area>> m_areas;
  std::unordered_map<std::string, std::size_t> m_index;
  std::unordered_map<std::string, std::string> m_groupNames;  // by FullKey of the prefix
  std::string m_keyBuffer;
};

}  // namespace vuma::import::internal
