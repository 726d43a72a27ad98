// The thematic map on a small map and data file on disk: the reasons a load fails, the inner
// breaks of user bounds, the user's colours reversed, the facts a theme reports and the
// legend rows worth showing.
#include "vumamap/theme/thematic_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/theme/theme_text.h"

namespace {

using vuma::theme::LegendRows;
using vuma::theme::Theme;
using vuma::theme::ThematicMap;

// One province of four districts, a square each, and no polygon of the province's own.
std::string MapText() {
  std::string text = "[Map]\nMapName=Land\n[AreaLevels]\nName=Province\nName=District\n"
                     "[GeoGroup]\nName=North\nAreaStructure=1\n";
  for (int d = 1; d <= 4; ++d) {
    const std::string x = std::to_string(d * 2);
    const std::string x1 = std::to_string(d * 2 + 1);
    text += "[GeoUnit]\nName=D" + std::to_string(d) + "\nAreaStructure=1 " +
            std::to_string(d) + "\n[Polygon]\n" + x + " 0\n" + x1 + " 0\n" + x1 + " 1\n" + x +
            " 1\n";
  }
  return text + "[EndGroup]\n";
}

// The values of variable V for districts 1 to 4.
std::string DataText(const std::vector<std::string>& values) {
  std::string text =
      "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=land\nAreaLevels=2\nVariables=1\n"
      "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\nP\tD\tName\tV\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "1\t" + std::to_string(i + 1) + "\t~\t" + values[i] + "\n";
  return text;
}

class Thematic : public testing::Test {
 protected:
  Thematic() { dir.Write("land.map", MapText()); }

  // Loads the data with these values and shows the districts.
  void Load(const std::vector<std::string>& values) {
    map.Load(dir.Write("land.mdf", DataText(values)), true, 0);
    map.ApplyView({});
  }

  std::vector<double> Lows() {
    std::vector<double> lows;
    for (const auto& row : LegendRows(map.Legend())) lows.push_back(row.low);
    return lows;
  }

  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  ThematicMap map;
};

TEST_F(Thematic, InnerBreaksDivideTheIntervals) {
  Load({"3", "12", "25", "30"});
  Theme t;
  t.method = "bounds";
  t.intervals = 3;
  t.breaks = {10, 20};
  map.ApplyTheme(t);
  EXPECT_EQ(Lows(), (std::vector<double>{3, 10, 20}));
  std::vector<int> counts;
  for (const auto& row : LegendRows(map.Legend())) counts.push_back(row.count);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 2}));

  // A first break at or below the smallest value leaves the lowest interval empty: not shown.
  t.breaks = {3, 20};
  map.ApplyTheme(t);
  EXPECT_EQ(Lows(), (std::vector<double>{3, 20}));
}

TEST_F(Thematic, BreaksThatDoNotFitAreRefused) {
  struct Case {
    std::vector<double> breaks;
    int intervals;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {{5000, 1000}, 3, "breaks must increase, but 1000 follows 5000"},
      {{1, 1}, 3, "breaks must increase, but 1 follows 1"},
      {{1, 2}, 4, "4 intervals need 3 breaks between them, not 2"},
      {{1, HUGE_VAL}, 3, "a break must be a finite number"},
  };
  Load({"1", "2", "3", "4"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Theme t;
    t.method = "bounds";
    t.intervals = c.intervals;
    t.breaks = c.breaks;
    try {
      map.ApplyTheme(t);
      ADD_FAILURE() << "taken";
    } catch (const vuma::theme::SettingError& e) {
      EXPECT_STREQ(e.what(), c.reason);
    }
  }
  EXPECT_NO_THROW(vuma::theme::CheckBreaks({1, 2.5}, 3));
}

TEST_F(Thematic, ReverseTurnsTheUsersColoursRound) {
  Load({"1", "2", "3", "4"});
  Theme t;
  t.intervals = 2;
  t.colors = {0x0000FF, 0x00FF00};
  t.reverse = true;
  map.ApplyTheme(t);
  const auto rows = LegendRows(map.Legend());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].color, 0x00FF00u);
  EXPECT_EQ(rows[1].color, 0x0000FFu);
}

TEST_F(Thematic, FactsOfALevelWithoutValues) {
  Load({"1", "2", "NA", "4"});
  map.ApplyView({1, ""});
  const vuma::theme::ThemeFacts f = map.ApplyTheme(Theme{});
  EXPECT_EQ(f.shown, "V");
  EXPECT_EQ(f.areas, 1);
  EXPECT_EQ(f.withValue, 0);
  EXPECT_EQ(f.levelsWithValues, std::vector<int>{2});
  const auto rows = LegendRows(map.Legend());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].noData);
  EXPECT_EQ(rows[0].count, 1);
}

TEST_F(Thematic, EqualCountsOverFewDistinctValuesShowOnlyRowsThatHoldThem) {
  Load({"5", "5", "5", "9"});
  Theme t;
  t.intervals = 5;
  const vuma::theme::ThemeFacts f = map.ApplyTheme(t);
  EXPECT_EQ(f.withValue, 4);
  EXPECT_EQ(f.distinctValues, 2);
  EXPECT_EQ(f.intervals, 5);
  ASSERT_EQ(map.Legend().m_iNumIntervals, 5);  // the library's legend is left as it is
  EXPECT_EQ(Lows(), (std::vector<double>{5, 9}));

  // Equal widths keep an empty interval between two that hold values.
  t.method = "widths";
  t.intervals = 3;
  map.ApplyTheme(t);
  std::vector<int> counts;
  for (const auto& row : LegendRows(map.Legend())) counts.push_back(row.count);
  EXPECT_EQ(counts, (std::vector<int>{3, 0, 1}));
}

TEST_F(Thematic, ACentreThatLeavesFewerClassesSaysSo) {
  struct Case {
    double center;
    int classes;  // that hold values
    const char* note;
  };
  const Case cases[] = {
      {0, 2, "the centre 0 leaves 2 of 4 classes with values: every value lies above 0; "},
      {10, 1, "the centre 10 leaves 1 of 4 classes with values: every value lies below 10; "},
      {2.5, 4, ""},
  };
  Load({"1", "2", "3", "4"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.center);
    Theme t;
    t.palette = "RdBu";
    t.center = c.center;
    t.intervals = 4;
    t.method = "widths";
    const vuma::theme::ThemeFacts f = map.ApplyTheme(t);
    EXPECT_EQ(f.centeredClasses, c.classes);
    const std::string note = vuma::theme::ThemeNote(2, f, "");
    EXPECT_EQ(note.substr(0, std::string(c.note).size()), c.note);
    EXPECT_EQ(note.empty(), *c.note == 0) << note;
  }
}

TEST_F(Thematic, LoadReasonsSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
    int answer;  // to whether to go on past an area not found
  };
  const std::string data = DataText({"1"});
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = data;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  dir.Write("folder.map/x", "");
  const std::vector<Case> cases = {
      {"not found", with("MapFile=land", "MapFile=gone"),
       " not loaded: Can't find Tamlo Map File:  gone (looked for " + dir.Path("gone.mpc") +
           " and " + dir.Path("gone.map") + ")",
       IDOK},
      {"a folder", with("MapFile=land", "MapFile=folder"),
       ": its map " + dir.Path("folder.map") + " could not be loaded: it is a folder", IDOK},
      {"cancelled at an unknown area", with("1\t1\t~", "1\t9\tNowhere"),
       " not loaded: Area in .MDF not found in map file: Name  =  Nowhere; AreaCodes  =  1 / 9",
       IDCANCEL},
      {"no MapFile line", with("MapFile=land\n", ""), ": it names no map (no MapFile line)",
       IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vumatest::BoxRecorder answers({IDOK, c.answer});  // the first: no polygons of North's own
    ThematicMap fresh;
    const std::string path = dir.Write("case.mdf", c.text);
    try {
      fresh.Load(path, false, 0);
      ADD_FAILURE() << "loaded";
    } catch (const vuma::theme::LoadError& e) {
      EXPECT_EQ(e.what(), path + c.reason);
    }
  }
  // A map whose reader says why only in a message: the reason comes from its record.
  dir.Write("bad.map", "MapName=no heading\n");
  ThematicMap bad;
  try {
    bad.Load(dir.Path("bad.map"), true, 0);
    ADD_FAILURE() << "loaded";
  } catch (const vuma::theme::LoadError& e) {
    EXPECT_EQ(e.what(), dir.Path("bad.map") + ": map not loaded: Didn't find [MAP] section heading");
  }
}

}  // namespace
