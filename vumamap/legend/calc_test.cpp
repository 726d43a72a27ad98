// Tests of the calculations into the calculated slot, their decimals, the wait cursor, and
// the decimals of ratio results.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/legend/legend_test_support.h"
#include "vumamap/platform/wait_cursor.h"

namespace {

using legendtest::Record;
using legendtest::ShownAreas;
using vumatest::ProfileScope;

// Records every start and end of the wait cursor while it lives.
class WaitRecorder {
 public:
  WaitRecorder()
      : m_previous(AfxSetWaitCursorHandler([this](bool bWaiting) { calls.push_back(bWaiting); })) {}
  ~WaitRecorder() { AfxSetWaitCursorHandler(std::move(m_previous)); }
  WaitRecorder(const WaitRecorder&) = delete;
  WaitRecorder& operator=(const WaitRecorder&) = delete;

  std::vector<bool> calls;

 private:
  AfxWaitCursorHandler m_previous;
};

// Areas with two variables A and B and the calculated slot, A and B selected.
struct TwoVariables : ShownAreas {
  TwoVariables(const std::vector<Record>& records, int calc) : ShownAreas(2, records) {
    data.SetVar1Selected(0);
    data.SetVar2Selected(1);
    data.SetCalcSelected(calc);
  }
};

TEST(Calculations, ResultsAndDecimals) {
  struct Case {
    const char* name;
    int calc;
    double a;
    double b;
    double result;
    int decimals;
  };
  const std::vector<Case> cases = {
      {"percent change", 0, 150, 100, 50, 1},
      {"percent change by zero", 0, 150, 0, NO_VALUE, 1},
      {"percent change by minus zero", 0, 150, -0.0, NO_VALUE, 1},
      {"percent change from zero", 0, 0, 50, -100, 1},
      {"percent change, A missing", 0, NO_VALUE, 50, NO_VALUE, 1},
      {"percent change, B missing", 0, 50, NO_VALUE, NO_VALUE, 1},
      {"percent", 1, 50, 200, 25, 1},
      {"percent by zero", 1, 50, 0, NO_VALUE, 1},
      {"percent, B missing", 1, 50, NO_VALUE, NO_VALUE, 1},
      {"ratio", 2, 3, 4, 0.75, 3},
      {"ratio by zero", 2, 3, 0, NO_VALUE, 0},
      {"ratio, A missing", 2, NO_VALUE, 4, NO_VALUE, 0},
      {"difference", 3, 7, 10, -3, 0},
      {"difference from zero", 3, 7, 0, 7, 0},
      {"difference, A missing", 3, NO_VALUE, 0, NO_VALUE, 0},
      {"difference, B missing", 3, 7, NO_VALUE, NO_VALUE, 0},
  };
  const ProfileScope profile(",", ".");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoVariables shown({std::vector<double>{c.a, c.b, 123.0}}, c.calc);
    shown.data.SetVarDecs(2, 9);
    shown.data.PerformCalc();
    EXPECT_EQ(c.result, shown.data.GetAreaData(0).GetValue(2));
    EXPECT_EQ(c.a, shown.data.GetAreaData(0).GetValue(0));
    EXPECT_EQ(c.b, shown.data.GetAreaData(0).GetValue(1));
    EXPECT_EQ(c.decimals, shown.data.GetVarDecs(2));
  }
}

TEST(Calculations, ArithmeticInTheWrittenOrder) {
  // (A - B) * 100 / B and A * 100 / B; with these operands the other orders round
  // differently.
  const ProfileScope profile(",", ".");
  const double a = 0.2;
  const double b = 1.3;
  const double change = (a - b) * 100 / b;
  const double percent = a * 100 / b;
  ASSERT_NE(change, (a - b) / b * 100);
  ASSERT_NE(percent, a / b * 100);
  for (int calc : {0, 1}) {
    SCOPED_TRACE(calc);
    TwoVariables shown({std::vector<double>{a, b, 0.0}}, calc);
    shown.data.PerformCalc();
    EXPECT_EQ(calc == 0 ? change : percent, shown.data.GetAreaData(0).GetValue(2));
  }
}

TEST(Calculations, RatioRefreshesTheLegendWithThePreviousDecimals) {
  const ProfileScope profile(",", ".");
  TwoVariables shown({std::vector<double>{1, 4, 0}, std::nullopt,
                                   std::vector<double>{1, 2, 0}, std::vector<double>{3, 0, 0}},
                                  2);
  shown.legend.m_iNumIntervals = 2;
  shown.data.SetVarDecs(2, 4);
  shown.data.PerformCalc();

  const CLegend& legend = shown.legend;
  ASSERT_EQ(4, legend.m_aValues.GetSize());
  EXPECT_EQ(NO_VALUE, legend.m_aValues[0]);
  EXPECT_EQ(NO_VALUE, legend.m_aValues[1]);
  EXPECT_EQ(0.25, legend.m_aValues[2]);
  EXPECT_EQ(0.5, legend.m_aValues[3]);
  EXPECT_EQ(4, legend.m_iDecimals);
  EXPECT_EQ("0.2500 to 0.4999", legend.m_aIntervals[0].m_csRange.ToUtf8());
  // The middle present value 0.5 gives 3 decimals.
  EXPECT_EQ(3, shown.data.GetVarDecs(2));
}

TEST(Calculations, WaitCursorEndsAlsoOnFailure) {
  const ProfileScope profile(",", ".");
  {
    WaitRecorder wait;
    TwoVariables shown({std::vector<double>{1, 2, 0}}, 3);
    shown.data.PerformCalc();
    EXPECT_EQ((std::vector<bool>{true, false}), wait.calls);
  }
  {
    WaitRecorder wait;
    TwoVariables shown({std::vector<double>{1, 2, 0}}, 3);
    shown.data.SetVar2Selected(5);
    EXPECT_THROW(shown.data.PerformCalc(), CInvalidArgException);
    EXPECT_EQ((std::vector<bool>{true, false}), wait.calls);
  }
}

TEST(Calculations, ShortRecordStopsTheWalkAfterEarlierRecords) {
  const ProfileScope profile(",", ".");
  TwoVariables shown({std::vector<double>{5, 2, 0}, std::vector<double>{5, 2},
                                   std::vector<double>{9, 1, 0}},
                                  3);
  EXPECT_THROW(shown.data.PerformCalc(), CInvalidArgException);
  EXPECT_EQ(3.0, shown.data.GetAreaData(0).GetValue(2));
  EXPECT_EQ(0.0, shown.data.GetAreaData(2).GetValue(2));
}

TEST(Calculations, RefusedBeforeAnyRecordChanges) {
  const ProfileScope profile(",", ".");
  for (int calc : {-1, 4}) {
    SCOPED_TRACE(calc);
    TwoVariables shown({std::vector<double>{5, 2, 42}}, calc);
    EXPECT_THROW(shown.data.PerformCalc(), CInvalidArgException);
    EXPECT_EQ(42.0, shown.data.GetAreaData(0).GetValue(2));
  }
  TwoVariables shown({std::vector<double>{5, 2, 42}}, 2);
  shown.map.m_pLegend = nullptr;
  EXPECT_THROW(shown.data.PerformCalc(), CInvalidArgException);
  EXPECT_EQ(42.0, shown.data.GetAreaData(0).GetValue(2));
  EXPECT_THROW(shown.data.CalcNumDecimals(), CInvalidArgException);
}

TEST(Calculations, RatioDecimalsFromTheGatheredValues) {
  struct Case {
    const char* name;
    std::vector<double> values;  // sorted, missing first
    int decimals;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"0.004", {0.004}, 5},
      {"0.5", {0.5}, 3},
      {"1", {1}, 3},
      {"9.99", {9.99}, 2},
      {"55", {55}, 1},
      {"999.9", {999.9}, 0},
      {"5000", {5000}, 0},
      {"0.00001", {0.00001}, 8},
      {"no upper bound", {1e-300}, 303},
      {"zero", {0}, 0},
      {"not a number", {nan}, 0},
      {"infinity", {inf}, 0},
      {"the largest double", {DBL_MAX}, 0},
      {"0.2, 0.4, 0.5, 0.8 take 0.5", {0.2, 0.4, 0.5, 0.8}, 3},
      {"upper middle of an even count", {1, 10}, 2},
      {"missing values are passed over", {NO_VALUE, NO_VALUE, 0.004, 0.004}, 5},
      {"both signs", {-4, -2, 6, 8}, 2},
      {"both signs after missing values", {NO_VALUE, -4, -2, 0, 8}, 2},
      {"negative only", {-55, -10, -1}, 2},
      {"all missing", {NO_VALUE, NO_VALUE}, 0},
      {"no value", {}, 0},
  };
  CVUMAMap map;
  CVUMAData data;
  CLegend legend;
  data.m_pMap = &map;
  map.m_pLegend = &legend;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    legend.m_aValues.RemoveAll();
    for (double v : c.values) legend.m_aValues.Add(v);
    EXPECT_EQ(c.decimals, data.CalcNumDecimals());
  }
}

}  // namespace
