// Tests of the legend's classification: intervals by the three methods, counts, texts,
// palettes, the user's colours, the colouring of the areas and the failures.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/legend/legend_test_support.h"

namespace {

using legendtest::ShownAreas;
using vumatest::ProfileScope;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::optional<double>> Present(const std::vector<double>& values) {
  return std::vector<std::optional<double>>(values.begin(), values.end());
}

std::vector<double> Range(int first, int last) {
  std::vector<double> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// ---------------------------------------------------------------------------------------
// Intervals, counts and texts of the three methods.

struct MethodCase {
  const char* name;
  std::vector<double> values;
  int decimals;
  int method;
  int n;
  std::vector<double> userLows;  // method 2 only
  std::optional<double> userHigh0;
  std::vector<double> lows;
  std::vector<double> highs;
  std::vector<int> counts;
  std::vector<std::string> ranges;  // empty: not checked
  int shownDecimals = -1;            // -1: the data's
};

TEST(LegendClassification, MethodsGiveBoundsCountsAndTexts) {
  const std::vector<MethodCase> cases = {
      {"equal counts 1..6", Range(1, 6), 0, 0, 3, {}, {},
       {1, 3, 5}, {2, 4, 6}, {2, 2, 2}, {"1 to 2", "3 to 4", "5 to 6"}},
      {"equal counts raise a repeated bound", {1, 1, 1, 1, 5}, 0, 0, 2, {}, {},
       {1, 2}, {1, 5}, {4, 1}, {"1 to 1", "2 to 5"}},
      {"equal counts: last interval above the largest value", {1, 1, 1}, 0, 0, 3, {}, {},
       {1, 2, 3}, {1, 2, 3}, {3, 0, 0}, {}},
      {"equal widths 0..100", {0, 10, 33, 50, 77, 100}, 1, 1, 4, {}, {},
       {0, 25, 50, 75}, {24.9, 49.9, 74.9, 100}, {2, 1, 1, 2},
       {"0,0 to 24,9", "25,0 to 49,9", "50,0 to 74,9", "75,0 to 100,0"}},
      // Bounds closer than the step would end classes below their start (-0.75 for the
      // first): the legend shows a decimal more and steps by it.
      {"equal widths keep bounds closer than the step", {0, 1}, 0, 1, 4, {}, {},
       {0, 0.25, 0.5, 0.75}, {0.15, 0.4, 0.65, 1}, {1, 0, 0, 1}, {}, 1},
      {"user bounds 10, 5, 20", {0, 3, 12, 25, 30}, 0, 2, 3, {10, 5, 20}, {},
       {0, 5, 20}, {4, 19, 30}, {2, 1, 2}, {"0 to 4", "5 to 19", "20 to 30"}},
      {"user bounds 0, 0, 20", {0, 3, 12, 25, 30}, 0, 2, 3, {0, 0, 20}, {},
       {0, 1, 20}, {0, 19, 30}, {1, 2, 2}, {}},
      {"user bounds raise any bound closer than the step", {0, 1}, 0, 2, 4,
       {0, 0.25, 0.5, 0.75}, {}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 1, 0, 0}, {}},
      {"user bound left at the upper end is no bound", Range(0, 10), 0, 2, 2, {0, DBL_MAX}, {},
       {0, 1}, {0, 10}, {1, 10}, {}},
      {"user bounds below the smallest value: raised to it", Range(5, 20), 0, 2, 2, {0, 10}, {},
       {5, 10}, {9, 20}, {5, 11}, {}},
      {"user bounds below the smallest value: raised to the shown upper bound", Range(5, 20), 0,
       2, 2, {0, 3}, {}, {2, 3}, {2, 20}, {0, 16}, {}},
      {"user bounds, one interval", Range(0, 30), 0, 2, 1, {5}, 17.0, {0}, {17}, {31},
       {"0 to 17"}},
  };
  const ProfileScope profile(".", ",");
  for (const MethodCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShownAreas shown(1, ShownAreas::OneVariable(Present(c.values)));
    shown.data.SetVarDecs(0, c.decimals);
    CLegend& legend = shown.legend;
    legend.m_iMethod = c.method;
    legend.m_iNumIntervals = c.n;
    for (std::size_t i = 0; i < c.userLows.size(); ++i) legend.m_aIntervals[i].m_dLow = c.userLows[i];
    if (c.userHigh0) legend.m_aIntervals[0].m_dHigh = *c.userHigh0;

    legend.UpdateData(&shown.map, &shown.data);

    EXPECT_EQ(c.shownDecimals < 0 ? c.decimals : c.shownDecimals, legend.m_iDecimals);
    for (int i = 0; i < c.n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_DOUBLE_EQ(c.lows[i], legend.m_aIntervals[i].m_dLow);
      EXPECT_DOUBLE_EQ(c.highs[i], legend.m_aIntervals[i].m_dHigh);
      EXPECT_EQ(c.counts[i], legend.m_aIntervals[i].m_iCount);
      if (!c.ranges.empty()) {
        EXPECT_EQ(c.ranges[i], legend.m_aIntervals[i].m_csRange.ToUtf8());
      }
    }
    EXPECT_EQ(DBL_MAX, legend.m_aIntervals[c.n].m_dLow);
    for (int i = c.n; i < CLegend::kMaxIntervals; ++i) EXPECT_EQ(0, legend.m_aIntervals[i].m_iCount);
  }
}

TEST(LegendClassification, TextsUseTheSystemSeparatorsAndWording) {
  const ProfileScope profile(".", ",");
  ShownAreas shown(1, ShownAreas::OneVariable(Present({1000, 2500.5, 6000, 12345678})));
  shown.data.SetVarDecs(0, 2);
  CLegend& legend = shown.legend;
  legend.m_iNumIntervals = 2;
  legend.m_csTextTo = L"bis";
  legend.m_csTextNoData = L"keine Daten";
  legend.UpdateData(&shown.map, &shown.data);

  EXPECT_EQ("1.000,00", legend.m_aIntervals[0].m_csLow.ToUtf8());
  EXPECT_EQ("5.999,99", legend.m_aIntervals[0].m_csHigh.ToUtf8());
  EXPECT_EQ("1.000,00 bis 5.999,99", legend.m_aIntervals[0].m_csRange.ToUtf8());
  EXPECT_EQ("6.000,00 bis 12.345.678,00", legend.m_aIntervals[1].m_csRange.ToUtf8());
  EXPECT_EQ("keine Daten", legend.m_aIntervals[CLegend::kNoDataEntry].m_csRange.ToUtf8());

  const ProfileScope english(",", ".");
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ("1,000.00 bis 5,999.99", legend.m_aIntervals[0].m_csRange.ToUtf8());
}

// ---------------------------------------------------------------------------------------
// Missing values.

TEST(LegendClassification, MissingDataIsCountedAndWhite) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, ShownAreas::OneVariable({std::nullopt, 7.0, std::nullopt, 9.0,
                                               std::nullopt}));
  CLegend& legend = shown.legend;
  legend.m_iNumIntervals = 2;
  legend.m_iScheme = 1;
  legend.UpdateData(&shown.map, &shown.data);

  EXPECT_EQ(3, legend.IsMissingData());
  EXPECT_EQ(3, legend.m_iFirstValid);
  EXPECT_EQ(4, legend.m_iLastValue);
  EXPECT_EQ(3, legend.m_aIntervals[CLegend::kNoDataEntry].m_iCount);
  EXPECT_EQ(1, legend.m_aIntervals[0].m_iCount);
  EXPECT_EQ(1, legend.m_aIntervals[1].m_iCount);
  EXPECT_EQ("No data", legend.m_aIntervals[CLegend::kNoDataEntry].m_csRange.ToUtf8());
  EXPECT_EQ(0x00FFFFFFu, legend.m_aIntervals[CLegend::kNoDataEntry].m_color);
  EXPECT_EQ((std::vector<COLORREF>{0xFFFFFF, 0xFFC0C0, 0xFFFFFF, 0xFF0000, 0xFFFFFF}),
            shown.AreaColors());
}

TEST(LegendClassification, RecordWithMissingValueCountsAsMissing) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, ShownAreas::OneVariable({4.0, NO_VALUE, 8.0}));
  CLegend& legend = shown.legend;
  legend.m_iNumIntervals = 2;
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ(1, legend.IsMissingData());
  EXPECT_EQ(1, legend.m_aIntervals[CLegend::kNoDataEntry].m_iCount);
  EXPECT_EQ(0x00FFFFFFu, shown.areas[1]->GetColor());
  EXPECT_EQ(0xFF0000u, shown.areas[0]->GetColor());
  EXPECT_EQ(0x0000FFu, shown.areas[2]->GetColor());
}

TEST(LegendClassification, AllValuesMissing) {
  const ProfileScope profile(",", ".");
  struct Case {
    int method;
    double low0;
    double high0;
  };
  for (const Case& c : {Case{0, 0.0, 0.0}, Case{1, 0.0, 0.0}, Case{2, 3.0, 6.0}}) {
    SCOPED_TRACE(c.method);
    ShownAreas shown(1, ShownAreas::OneVariable({std::nullopt, NO_VALUE}));
    CLegend& legend = shown.legend;
    legend.m_iNumIntervals = 2;
    legend.m_iMethod = c.method;
    legend.m_aIntervals[0].m_dLow = 3.0;
    legend.m_aIntervals[0].m_dHigh = 6.0;
    legend.m_aIntervals[1].m_dLow = 8.0;
    legend.UpdateData(&shown.map, &shown.data);
    EXPECT_EQ(2, legend.IsMissingData());
    EXPECT_EQ(2, legend.m_aIntervals[CLegend::kNoDataEntry].m_iCount);
    EXPECT_EQ(0, legend.m_aIntervals[0].m_iCount + legend.m_aIntervals[1].m_iCount);
    EXPECT_EQ(c.low0, legend.m_aIntervals[0].m_dLow);
    EXPECT_EQ(c.high0, legend.m_aIntervals[0].m_dHigh);
    EXPECT_EQ((std::vector<COLORREF>{0xFFFFFF, 0xFFFFFF}), shown.AreaColors());
  }
}

// ---------------------------------------------------------------------------------------
// Values the intervals cannot hold.

TEST(LegendClassification, SortPutsMissingFirstAndNotANumberLast) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, ShownAreas::OneVariable({kNaN, 3.0, std::nullopt, -kInf, 1.0, kInf,
                                               kNaN, -0.0, NO_VALUE, DBL_MAX}));
  shown.legend.m_iNumIntervals = 3;
  shown.legend.UpdateData(&shown.map, &shown.data);
  const CArray<double>& v = shown.legend.m_aValues;
  ASSERT_EQ(10, v.GetSize());
  const std::vector<double> expected = {NO_VALUE, NO_VALUE, -kInf, 0.0, 1.0, 3.0, DBL_MAX, kInf};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], v[static_cast<int>(i)]) << i;
  EXPECT_TRUE(std::isnan(v[8]));
  EXPECT_TRUE(std::isnan(v[9]));
  EXPECT_EQ(2, shown.legend.IsMissingData());
}

TEST(LegendClassification, CountingWalkStaysInsideTheIntervalsInUse) {
  const ProfileScope profile(",", ".");
  struct Case {
    const char* name;
    std::vector<double> values;
    int n;
    std::vector<int> counts;
  };
  const std::vector<Case> cases = {
      {"infinity, largest double and not-a-number", {1, 2, 3, kInf, kNaN, DBL_MAX}, 3, {2, 2, 2}},
      {"one interval, infinity", {kInf, 4}, 1, {2}},
      {"two intervals, not-a-number", {kNaN, 1, 2}, 2, {1, 2}},
      {"seven intervals, the largest double", {1, 2, 3, 4, 5, 6, DBL_MAX, DBL_MAX}, 7,
       {1, 1, 1, 1, 1, 1, 2}},
      {"seven intervals, infinities only", {kInf, kInf, kInf}, 7, {0, 0, 0, 0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownAreas shown(1, ShownAreas::OneVariable(Present(c.values)));
    CLegend& legend = shown.legend;
    legend.m_iNumIntervals = c.n;
    legend.UpdateData(&shown.map, &shown.data);
    for (int i = 0; i < CLegend::kMaxIntervals; ++i) {
      EXPECT_EQ(i < c.n ? c.counts[i] : 0, legend.m_aIntervals[i].m_iCount) << i;
    }
    EXPECT_EQ(0, legend.m_aIntervals[CLegend::kNoDataEntry].m_iCount);
  }
}

// ---------------------------------------------------------------------------------------
// Colours.

// The palettes, row by row for 2 to 7 intervals.
const std::vector<std::vector<std::vector<COLORREF>>> kExpectedPalettes = {
    {{0xFF0000, 0x0000FF},
     {0xFF0000, 0x00FF00, 0x0000FF},
     {0xFF0000, 0x00FF00, 0x00FFFF, 0x0000FF},
     {0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF},
     {0x800080, 0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF},
     {0x800080, 0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF, 0x000080}},
    {{0xFFC0C0, 0xFF0000},
     {0xFFC0C0, 0xFF8080, 0xFF0000},
     {0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000},
     {0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000},
     {0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000, 0x800000},
     {0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000, 0x800000, 0x400000}},
    {{0xC0FFC0, 0x00FF00},
     {0xC0FFC0, 0x00FF00, 0x00C000},
     {0xC0FFC0, 0xA0FFA0, 0x00FF00, 0x00C000},
     {0xC0FFC0, 0xA0FFA0, 0x00FF00, 0x00C000, 0x008000},
     {0x80FFC0, 0x80FF80, 0x40FF40, 0x00FF00, 0x00C000, 0x008000},
     {0xC0FFC0, 0x80FF80, 0x40FF40, 0x00FF00, 0x00C000, 0x008000, 0x004000}},
    {{0xC0C0FF, 0x0000FF},
     {0xC0C0FF, 0x8080FF, 0x0000FF},
     {0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0},
     {0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0},
     {0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0, 0x000080},
     {0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040}},
    {{0xC0FFFF, 0x00FFFF},
     {0xC0FFFF, 0x80FFFF, 0x00FFFF},
     {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0},
     {0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0},
     {0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0, 0x008080},
     {0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040}},
    {{0xC0C0C0, 0x404040},
     {0xC0C0C0, 0x808080, 0x404040},
     {0xC0C0C0, 0x808080, 0x404040, 0x000000},
     {0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x000000},
     {0xE0E0E0, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x404040, 0x000000},
     {0xE0E0E0, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x606060, 0x404040, 0x000000}},
};

TEST(LegendClassification, PalettesColourEntriesAndAreas) {
  const ProfileScope profile(",", ".");
  for (int scheme = 0; scheme < 6; ++scheme) {
    for (int n = 1; n <= 7; ++n) {
      for (int reverse = 0; reverse <= 1; ++reverse) {
        SCOPED_TRACE("scheme " + std::to_string(scheme) + ", n " + std::to_string(n) +
                     (reverse ? ", reversed" : ""));
        // One interval takes the first colour of the two-interval row.
        const std::vector<COLORREF>& row = kExpectedPalettes[scheme][n == 1 ? 0 : n - 2];
        std::vector<std::optional<double>> values = Present(Range(1, n));
        values.push_back(std::nullopt);
        ShownAreas shown(1, ShownAreas::OneVariable(values));
        CLegend& legend = shown.legend;
        legend.m_iScheme = scheme;
        legend.m_iNumIntervals = n;
        legend.m_bReverse = reverse;
        legend.m_aIntervals[CLegend::kNoDataEntry].m_color = 0x123456;
        legend.UpdateData(&shown.map, &shown.data);

        std::vector<COLORREF> expected;
        for (int i = 0; i < n; ++i) expected.push_back(row[reverse ? n - 1 - i : i]);
        std::vector<COLORREF> entries;
        for (int i = 0; i < n; ++i) entries.push_back(legend.m_aIntervals[i].m_color);
        EXPECT_EQ(expected, entries);
        expected.push_back(0xFFFFFF);
        EXPECT_EQ(expected, shown.AreaColors());
        EXPECT_EQ(0xFFFFFFu, legend.m_aIntervals[CLegend::kNoDataEntry].m_color);
        EXPECT_EQ(0, legend.m_bCustomSaved);
      }
    }
  }
}

TEST(LegendClassification, SchemeOneReversedWithFourIntervals) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, ShownAreas::OneVariable(Present(Range(1, 4))));
  CLegend& legend = shown.legend;
  legend.m_iScheme = 1;
  legend.m_iNumIntervals = 4;
  legend.m_bReverse = 1;
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ(0xC00000u, legend.m_aIntervals[0].m_color);
  EXPECT_EQ(0xFF0000u, legend.m_aIntervals[1].m_color);
  EXPECT_EQ(0xFF8080u, legend.m_aIntervals[2].m_color);
  EXPECT_EQ(0xFFC0C0u, legend.m_aIntervals[3].m_color);
}

TEST(LegendClassification, UserColoursAreKeptAndRestored) {
  const ProfileScope profile(",", ".");
  std::vector<std::optional<double>> values = Present({1, 2, 3});
  values.push_back(std::nullopt);
  ShownAreas shown(1, ShownAreas::OneVariable(values));
  CLegend& legend = shown.legend;
  legend.m_iNumIntervals = 3;
  legend.m_iScheme = 6;
  const std::vector<COLORREF> user = {0x111111, 0x222222, 0x333333, 0x444444};
  for (int i = 0; i < 3; ++i) legend.m_aIntervals[i].m_color = user[i];
  legend.m_aIntervals[CLegend::kNoDataEntry].m_color = user[3];

  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ(1, legend.m_bCustomSaved);
  EXPECT_EQ(user, shown.AreaColors());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(user[i], legend.m_aIntervals[i].m_colorCustom);
  EXPECT_EQ(user[3], legend.m_aIntervals[CLegend::kNoDataEntry].m_colorCustom);

  legend.m_iScheme = 3;
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ((std::vector<COLORREF>{0xC0C0FF, 0x8080FF, 0x0000FF, 0xFFFFFF}), shown.AreaColors());

  legend.m_iScheme = 6;
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ(user, shown.AreaColors());
  EXPECT_EQ(user[3], legend.m_aIntervals[CLegend::kNoDataEntry].m_color);

  // Clearing the flag adopts the colours then in the entries.
  legend.m_aIntervals[1].m_color = 0xABCDEF;
  legend.m_bCustomSaved = 0;
  legend.UpdateData(&shown.map, &shown.data);
  EXPECT_EQ(0xABCDEFu, legend.m_aIntervals[1].m_colorCustom);
  EXPECT_EQ(0xABCDEFu, shown.areas[1]->GetColor());
}

TEST(LegendClassification, OutlineColourByScheme) {
  const std::vector<std::pair<int, COLORREF>> cases = {
      {0, 0x000000}, {1, 0x00FFFF}, {2, 0x00FFFF}, {3, 0x00FFFF}, {4, 0x0000FF},
      {5, 0x00FFFF}, {6, 0x00FFFF}, {7, 0x000000}, {-1, 0x000000}};
  CVUMAMap map;
  CLegend legend;
  for (const auto& [scheme, color] : cases) {
    legend.m_iScheme = scheme;
    EXPECT_EQ(color, map.GetOutlineColor(&legend)) << scheme;
  }
}

// ---------------------------------------------------------------------------------------
// Which areas are gathered and coloured.

// Two groups of depth 1 with two units of depth 2 each; units have values 1 to 4, the
// groups 100 and 200.
struct TwoGroups {
  TwoGroups() : shown(1, ShownAreas::OneVariable({100.0, 200.0})) {
    double value = 1.0;
    for (CMapOb* group : shown.areas) {
      group->SetColor(0xABABAB);
      for (int u = 1; u <= 2; ++u) {
        CAreaStruct code = group->GetArea();
        code.SetCode(1, u);
        auto* unit = new CMapOb(L"unit", code);
        unit->SetLevel(2);
        unit->SetParent(group);
        group->AddChild(unit);
        CAreaData rec(code);
        rec.SetNumValues(2);
        rec.SetValue(0, value);
        value += 1.0;
        records.push_back(rec);
        units.push_back(unit);
      }
    }
    // The groups' records move when more are added: link everything afterwards.
    for (CAreaData& rec : records) shown.data.AddAreaData(rec);
    for (CMapOb* area : shown.areas) area->SetAreaData(shown.data.FindAreaData(area->GetArea()));
    for (CMapOb* unit : units) unit->SetAreaData(shown.data.FindAreaData(unit->GetArea()));
  }

  std::vector<COLORREF> UnitColors() const {
    std::vector<COLORREF> colors;
    for (const CMapOb* unit : units) colors.push_back(unit->GetColor());
    return colors;
  }

  ShownAreas shown;
  std::vector<CAreaData> records;
  std::vector<CMapOb*> units;
};

TEST(LegendClassification, GathersAndColoursTheDrawLevelUnderTheDrawRoot) {
  const ProfileScope profile(",", ".");
  TwoGroups tree;
  CLegend& legend = tree.shown.legend;
  legend.m_iNumIntervals = 2;
  tree.shown.map.SetDrawLevel(2);
  legend.UpdateData(&tree.shown.map, &tree.shown.data);

  ASSERT_EQ(4, legend.m_aValues.GetSize());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i + 1.0, legend.m_aValues[i]);
  EXPECT_EQ((std::vector<COLORREF>{0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}), tree.UnitColors());
  EXPECT_EQ((std::vector<COLORREF>{0xABABAB, 0xABABAB}), tree.shown.AreaColors());

  // Below one group only; the other group's units keep their colours.
  legend.m_iScheme = 5;
  legend.UpdateLegend();
  legend.UpdateColors(tree.shown.areas[1], &tree.shown.data, 2);
  EXPECT_EQ((std::vector<COLORREF>{0xFF0000, 0xFF0000, 0x404040, 0x404040}), tree.UnitColors());

  // GetData appends; an area at the level is taken without its children.
  legend.GetData(tree.shown.areas[0], &tree.shown.data, 1);
  legend.GetData(&tree.shown.map, &tree.shown.data, 0);
  ASSERT_EQ(6, legend.m_aValues.GetSize());
  EXPECT_EQ(100.0, legend.m_aValues[4]);
  EXPECT_EQ(NO_VALUE, legend.m_aValues[5]);
}

// ---------------------------------------------------------------------------------------
// Failures leave the legend as it was.

struct LegendState {
  explicit LegendState(const CLegend& legend, const ShownAreas& shown)
      : values(legend.m_aValues.begin(), legend.m_aValues.end()),
        decimals(legend.m_iDecimals),
        colors(shown.AreaColors()) {
    for (const CLegendInterval& e : legend.m_aIntervals) {
      lows.push_back(e.m_dLow);
      highs.push_back(e.m_dHigh);
      counts.push_back(e.m_iCount);
      entryColors.push_back(e.m_color);
      texts.push_back(e.m_csLow.ToUtf8() + "|" + e.m_csHigh.ToUtf8() + "|" + e.m_csRange.ToUtf8());
    }
  }
  std::vector<double> values;
  int decimals;
  std::vector<COLORREF> colors;
  std::vector<double> lows, highs;
  std::vector<int> counts;
  std::vector<COLORREF> entryColors;
  std::vector<std::string> texts;
};

void ExpectSameLegend(const LegendState& a, const LegendState& b, bool bValuesToo) {
  if (bValuesToo) {
    EXPECT_EQ(a.values, b.values);
  }
  EXPECT_EQ(a.decimals, b.decimals);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.lows, b.lows);
  EXPECT_EQ(a.highs, b.highs);
  EXPECT_EQ(a.counts, b.counts);
  EXPECT_EQ(a.entryColors, b.entryColors);
  EXPECT_EQ(a.texts, b.texts);
}

TEST(LegendClassification, NothingGatheredRaisesAndKeepsTheLegend) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, ShownAreas::OneVariable({std::nullopt, 2.0, 5.0, 9.0}));
  CLegend& legend = shown.legend;
  legend.m_iNumIntervals = 3;
  legend.UpdateData(&shown.map, &shown.data);
  const LegendState before(legend, shown);

  shown.map.SetDrawLevel(3);
  EXPECT_THROW(legend.UpdateData(&shown.map, &shown.data), CInvalidArgException);
  EXPECT_EQ(0, legend.m_aValues.GetSize());
  EXPECT_EQ(0, legend.IsMissingData());
  ExpectSameLegend(before, LegendState(legend, shown), false);
}

TEST(LegendClassification, RefusedUpdatesChangeNothing) {
  const ProfileScope profile(",", ".");
  struct Case {
    const char* name;
    int var1;
    int n;
    int scheme;
  };
  const std::vector<Case> cases = {
      {"selected position outside the records", 5, 3, 0},
      {"selected position negative", -1, 3, 0},
      {"no interval", 0, 0, 0},
      {"eight intervals", 0, 8, 0},
      {"scheme below 0", 0, 3, -1},
      {"scheme 7", 0, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownAreas shown(1, ShownAreas::OneVariable({std::nullopt, 2.0, 5.0, 9.0}));
    CLegend& legend = shown.legend;
    legend.m_iNumIntervals = 3;
    legend.UpdateData(&shown.map, &shown.data);
    const LegendState before(legend, shown);

    shown.data.SetVar1Selected(c.var1);
    legend.m_iNumIntervals = c.n;
    legend.m_iScheme = c.scheme;
    EXPECT_THROW(legend.UpdateData(&shown.map, &shown.data), CInvalidArgException);
    ExpectSameLegend(before, LegendState(legend, shown), true);
    EXPECT_EQ(1, legend.IsMissingData());
  }
}

TEST(LegendClassification, StepsRefuseIntervalCountsTheyCannotHold) {
  CLegend legend;
  CVUMAData data;
  CMapOb area;
  for (int n : {0, -3, 8}) {
    SCOPED_TRACE(n);
    legend.m_iNumIntervals = n;
    EXPECT_THROW(legend.UpdateIntervals(), CInvalidArgException);
    EXPECT_THROW(legend.UpdateLegend(), CInvalidArgException);
    EXPECT_THROW(legend.UpdateColors(&area, &data, 0), CInvalidArgException);
  }
  legend.m_iNumIntervals = 3;
  CVUMAMap map;
  EXPECT_THROW(legend.UpdateData(nullptr, &data), CInvalidArgException);
  EXPECT_THROW(legend.UpdateData(&map, nullptr), CInvalidArgException);
  EXPECT_THROW(legend.UpdateColors(nullptr, &data, 0), CInvalidArgException);
}

}  // namespace
