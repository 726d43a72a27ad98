// The method table: names and aliases, the lower bounds a method gives within its span, the
// legend's limit of classes with what fits instead, and the classification of a plain array
// (missing values, the class of each value, the user's breaks).
#include "vumamap/theme/class_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "vumamap/theme/thematic_map.h"

namespace {

using namespace vuma::theme;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ClassMethods, NamesAndAliasesFindTheirRowsAndNothingElse) {
  std::set<std::string> seen;
  for (const ClassMethod& m : ClassMethods()) {
    EXPECT_TRUE(seen.insert(m.name).second) << m.name;
    EXPECT_EQ(&m, FindMethod(m.name));
    for (const char* alias : m.aliases) {
      EXPECT_TRUE(seen.insert(alias).second) << alias;
      EXPECT_EQ(&m, FindMethod(alias));
    }
    EXPECT_EQ(m.userBreaks, m.breaks == nullptr) << m.name;
    EXPECT_STRNE("", m.description);
  }
  EXPECT_STREQ("widths", FindMethod("equal")->name);
  EXPECT_EQ(nullptr, FindMethod("Counts"));
  EXPECT_EQ(nullptr, FindMethod(""));
  try {
    MethodNamed("kmeans");
    FAIL();
  } catch (const SettingError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("'kmeans'"));
    EXPECT_NE(std::string::npos, std::string(e.what()).find("counts, widths"));
  }
}

TEST(ClassMethods, LowerBoundsStartAtTheSpanAndKeepBreaksInsideItIncreasing) {
  const std::vector<double> v = {1, 2, 2, 2, 2, 3, 9, 10};
  // Equal counts: v[2] = v[4] = 2 coincide and leave one class fewer.
  EXPECT_EQ((std::vector<double>{1, 2, 9}), MethodLowerBounds(MethodNamed("counts"), v, 4, 1, 10, {}));
  // The span, not the values, sets where equal widths cut.
  EXPECT_EQ((std::vector<double>{0, 5}), MethodLowerBounds(MethodNamed("widths"), v, 2, 0, 10, {}));
  EXPECT_EQ((std::vector<double>{1, 5, 9}),
            MethodLowerBounds(MethodNamed("jenks"), {1, 1, 5, 5, 9, 9}, 3, 1, 9, {}));
  EXPECT_EQ((std::vector<double>{4}), MethodLowerBounds(MethodNamed("counts"), {4, 4, 4}, 3, 4, 4, {}));
}

TEST(ClassMethods, ClassifyGivesBoundsCountsAndTheClassOfEveryValue) {
  const std::vector<double> values = {6, kNan, 1, 5, NO_VALUE, 2, kInf, 3, 4, -kInf};
  const Classification c = Classify(values, "counts", 3);
  EXPECT_EQ((std::vector<double>{1, 3, 5}), c.lows);
  EXPECT_EQ((std::vector<std::size_t>{2, 2, 2}), c.counts);
  EXPECT_EQ((std::vector<int>{2, -1, 0, 2, -1, 0, -1, 1, 1, -1}), c.classOf);

  const Classification w = Classify(values, "equal", 2);
  EXPECT_EQ((std::vector<double>{1, 3.5}), w.lows);
  EXPECT_EQ((std::vector<std::size_t>{3, 3}), w.counts);
}

TEST(ClassMethods, ClassifyByTheUsersBreaks) {
  const std::vector<double> values = {0, 3, 12, 25, 30};
  const Classification c = Classify(values, "bounds", 1, {}, {5, 20});
  EXPECT_EQ((std::vector<double>{0, 5, 20}), c.lows);
  EXPECT_EQ((std::vector<std::size_t>{2, 1, 2}), c.counts);
  // No value below the first break: the first class is open below and empty.
  const Classification above = Classify(values, "bounds", 1, {}, {-5, 20});
  EXPECT_EQ((std::vector<double>{-kInf, -5, 20}), above.lows);
  EXPECT_EQ((std::vector<std::size_t>{0, 3, 2}), above.counts);
  EXPECT_THROW(Classify(values, "bounds", 1, {}, {20, 5}), SettingError);
}

TEST(ClassMethods, ClassifyRefusesWhatItCannotDoAndToleratesNoValue) {
  EXPECT_THROW(Classify({1.0, 2.0}, "quintiles", 3), SettingError);
  EXPECT_THROW(Classify({1.0, 2.0}, "counts", 0), SettingError);
  const Classification none = Classify({kNan, NO_VALUE}, "jenks", 3);
  EXPECT_TRUE(none.lows.empty());
  EXPECT_TRUE(none.counts.empty());
  EXPECT_EQ((std::vector<int>{-1, -1}), none.classOf);
  EXPECT_TRUE(Classify(nullptr, 0, "counts", 3).classOf.empty());
}

TEST(ClassMethods, EveryMethodKeepsItsContractOnTheEdges) {
  // Whatever the values, a method's classes start at the smallest value, increase, hold every
  // present value, and are no more than asked for (but pretty's, only near it).
  const std::vector<std::vector<double>> edges = {
      {kNan}, {5}, {5, 5, 5}, {1, 2}, {kNan, 3, NO_VALUE, 3, 4}, {1, 2, 3, 1000, 1e6}, {0.1, 0.1, 7}};
  for (const ClassMethod& m : ClassMethods()) {
    if (m.userBreaks) continue;
    for (const auto& values : edges) {
      for (int k : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::string(m.name) + " " + ::testing::PrintToString(values) + " k " +
                     std::to_string(k));
        const Classification c = Classify(values, m.name, k);
        std::set<double> distinct;
        for (double v : values) {
          if (std::isfinite(v) && v != NO_VALUE) distinct.insert(v);
        }
        if (distinct.empty()) {
          EXPECT_TRUE(c.lows.empty());
          continue;
        }
        ASSERT_FALSE(c.lows.empty());
        EXPECT_EQ(*distinct.begin(), c.lows.front());
        for (std::size_t i = 1; i < c.lows.size(); ++i) {
          EXPECT_LT(c.lows[i - 1], c.lows[i]);
          EXPECT_LE(c.lows[i], *distinct.rbegin());
        }
        if (m.takesClasses && std::string(m.name) != "pretty") {
          EXPECT_LE(c.lows.size(), static_cast<std::size_t>(k));
        }
        std::size_t total = 0;
        for (std::size_t n : c.counts) total += n;
        std::size_t present = 0;
        for (double v : values) present += std::isfinite(v) && v != NO_VALUE;
        EXPECT_EQ(present, total);
      }
    }
  }
}

}  // namespace
