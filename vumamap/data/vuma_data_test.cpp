// Tests of CVUMAData's model (records, selection, assignment) and of the linking of the area
// tree to the records.
#include "vumamap/data/vuma_data.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/document/vuma_map.h"

namespace {

using datatest::Record;
using vumatest::Code;

TEST(VUMAData, NewObject) {
  CVUMAData data;
  EXPECT_EQ(data.GetNumVars(), 0);
  EXPECT_EQ(data.GetNumAreas(), 0);
  EXPECT_EQ(data.GetNumDataLevels(), 0);
  EXPECT_EQ(data.GetVar1Selected(), 0);
  EXPECT_EQ(data.GetVar2Selected(), -1);
  EXPECT_EQ(data.GetCalcSelected(), -1);
  EXPECT_EQ(data.GetSelected(), 0);
  EXPECT_EQ(data.FindAreaData(CAreaStruct()), nullptr);
  EXPECT_EQ(data.FindAreaData(Code({1})), nullptr);
  EXPECT_TRUE(data.GetMapFile().IsEmpty());
  EXPECT_TRUE(data.GetError().IsEmpty());
  EXPECT_EQ(data.m_pMap, nullptr);
  EXPECT_THROW(data.GetVarName(0), CInvalidArgException);
  EXPECT_THROW(data.SetVarDecs(0, 1), CInvalidArgException);
  EXPECT_THROW(data.GetAreaData(0), CInvalidArgException);
}

TEST(VUMAData, SelectedValuePosition) {
  struct Case {
    int numVars, var1, var2, expected;
  };
  // A second variable selects the calculated slot, whatever the first one is.
  const std::vector<Case> cases = {
      {3, 0, -1, 0}, {3, 2, -1, 2}, {3, 1, 0, 3}, {3, 2, 2, 3}, {5, 4, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.numVars << " " << c.var1 << " " << c.var2);
    CVUMAData data;
    data.SetNumVars(c.numVars);
    data.SetVar1Selected(c.var1);
    data.SetVar2Selected(c.var2);
    EXPECT_EQ(data.GetSelected(), c.expected);
  }
}

TEST(VUMAData, DuplicateCodesFindTheFirstRecord) {
  CVUMAData data;
  CAreaData first = Record(Code({1, 2}), {1.0});
  CAreaData other = Record(Code({3}), {2.0});
  CAreaData second = Record(Code({1, 2}), {3.0});
  EXPECT_EQ(data.AddAreaData(first), 0);
  EXPECT_EQ(data.AddAreaData(other), 1);
  EXPECT_EQ(data.AddAreaData(second), 2);
  ASSERT_EQ(data.GetNumAreas(), 3);
  CAreaData* found = data.FindAreaData(Code({1, 2}));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &data.GetAreaData(0));
  EXPECT_EQ(found->GetValue(0), 1.0);
  EXPECT_EQ(data.FindAreaData(Code({1})), nullptr);
}

// The first record in list order that holds the code, as a walk of the list finds it.
const CAreaData* FirstWithCode(CVUMAData& data, const CAreaStruct& area) {
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    if (data.GetAreaData(i).GetArea() == area) return &data.GetAreaData(i);
  }
  return nullptr;
}

// FindAreaData answers as the walk does while records are added (moving the list), codes
// are changed in place (an earlier record taking a later one's code, a record given up by
// its code), records are assigned over one another and the whole object is assigned anew.
TEST(VUMAData, FindAreaDataFollowsEveryChangeOfTheRecords) {
  std::mt19937 random(16);
  const auto code = [&random] { return Code({static_cast<int>(random() % 12), 1}); };
  CVUMAData data;
  CVUMAData other;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const unsigned kind = random() % 10;
    const int n = data.GetNumAreas();
    if (kind < 4 || n == 0) {
      CAreaData rec = Record(code(), {static_cast<double>(step)});
      data.AddAreaData(rec);
    } else if (kind < 6) {
      data.GetAreaData(static_cast<int>(random() % static_cast<unsigned>(n))).SetArea(code());
    } else if (kind < 7) {
      const CAreaData copy = data.GetAreaData(static_cast<int>(random() % static_cast<unsigned>(n)));
      data.GetAreaData(static_cast<int>(random() % static_cast<unsigned>(n))) = copy;
    } else if (kind < 8 && step % 50 == 0) {
      // Emptied and filled again, here most likely in storage just given up.
      other = data;
      data = other;
    }
    for (int k = 0; k < 12; ++k) {
      const CAreaStruct area = Code({k, 1});
      ASSERT_EQ(data.FindAreaData(area), FirstWithCode(data, area)) << "code " << k;
    }
  }
}

TEST(VUMAData, AddingOneOfItsOwnRecordsCopiesIt) {
  CVUMAData data;
  for (int i = 0; i < 60; ++i) {
    CAreaData rec = Record(Code({i}), {i * 1.5, NO_VALUE});
    data.AddAreaData(rec);
  }
  // Each append may move the list; the record handed in is one of its elements.
  for (int i = 0; i < 60; ++i) data.AddAreaData(data.GetAreaData(i));
  ASSERT_EQ(data.GetNumAreas(), 120);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(data.GetAreaData(60 + i) == data.GetAreaData(i), 1);
    EXPECT_EQ(data.GetAreaData(60 + i).GetNumValues(), 2);
  }
}

TEST(VUMAData, AssignmentCopiesModelButNotFolderErrorOrFormat) {
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  CVUMAMap map;
  CVUMAData src;
  src.m_pMap = &map;
  // A load leaves its folder, an error (16009 here), the old format and lists of 3 entries.
  const std::string path =
      dir.Write("old.mdf", "[MapDataFile]\nVersion=QORB 4.1\nVariables=2\n[Other]\n");
  ASSERT_EQ(src.Build(CString(path), 0, 1), 1);
  ASSERT_FALSE(src.GetDataDir().IsEmpty());
  ASSERT_FALSE(src.GetError().IsEmpty());
  ASSERT_TRUE(src.IsOldFormat());
  ASSERT_EQ(src.GetNumVarEntries(), 3);

  src.SetMapFile(L"usa");
  src.SetLinkToFile(L"link.htm");
  src.SetMapLabel(L"Label");
  src.SetNoValue(L"NA");
  src.SetThousand(L'.');
  src.SetDecimal(L',');
  src.SetNumDataLevels(2);
  src.SetVar1Selected(1);
  src.SetVar2Selected(0);
  src.SetCalcSelected(3);
  for (int j = 0; j < 3; ++j) {
    src.SetVarName(j, CVUMAString::Str(100 + j));
    src.SetVarDecs(j, j + 1);
  }
  for (int i = 0; i < 5; ++i) {
    CAreaData rec = Record(Code({i + 1, 7}), {i * 1.0, NO_VALUE, 0.5});
    src.AddAreaData(rec);
  }

  CVUMAData dst;
  CAreaData stale = Record(Code({99}), {1.0});
  dst.AddAreaData(stale);
  dst = src;

  EXPECT_EQ(dst.m_pMap, &map);
  EXPECT_EQ(vumatest::Utf8(dst.GetMapFile()), "usa");
  EXPECT_EQ(vumatest::Utf8(dst.GetLinkToFile()), "link.htm");
  EXPECT_EQ(vumatest::Utf8(dst.GetMapLabel()), "Label");
  EXPECT_EQ(vumatest::Utf8(dst.GetNoValue()), "NA");
  EXPECT_EQ(dst.GetThousand(), L'.');
  EXPECT_EQ(dst.GetDecimal(), L',');
  EXPECT_EQ(dst.GetNumVars(), 2);
  EXPECT_EQ(dst.GetNumDataLevels(), 2);
  ASSERT_EQ(dst.GetNumVarEntries(), 3);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(dst.GetVarName(j), src.GetVarName(j));
    EXPECT_EQ(dst.GetVarDecs(j), j + 1);
  }
  ASSERT_EQ(dst.GetNumAreas(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dst.GetAreaData(i) == src.GetAreaData(i), 1);
    EXPECT_EQ(src.GetAreaData(i) == dst.GetAreaData(i), 1);
    EXPECT_NE(&dst.GetAreaData(i), &src.GetAreaData(i));
  }
  EXPECT_EQ(dst.FindAreaData(Code({99})), nullptr);
  EXPECT_EQ(dst.GetVar1Selected(), 1);
  EXPECT_EQ(dst.GetVar2Selected(), 0);
  EXPECT_EQ(dst.GetCalcSelected(), 3);
  EXPECT_TRUE(dst.GetDataDir().IsEmpty());
  EXPECT_TRUE(dst.GetError().IsEmpty());
  EXPECT_FALSE(dst.IsOldFormat());
}

TEST(VUMAData, SelfAssignmentKeepsTheRecords) {
  CVUMAData data;
  CAreaData rec = Record(Code({1}), {2.0});
  data.AddAreaData(rec);
  CVUMAData& same = data;
  data = same;
  ASSERT_EQ(data.GetNumAreas(), 1);
  EXPECT_EQ(data.GetAreaData(0) == rec, 1);
}

TEST(AreaLinks, EveryAreaGetsItsFirstRecordOrNull) {
  CVUMAMap map;
  datatest::BuildSmallMap(map);
  CVUMAData data;
  CAreaData alpha = Record(Code({1, 1}), {1.0});
  CAreaData two = Record(Code({2}), {2.0});
  CAreaData whole = Record(CAreaStruct(), {3.0});  // the map document's own code
  CAreaData alphaAgain = Record(Code({1, 1}), {4.0});
  CAreaData absent = Record(Code({3}), {5.0});
  for (CAreaData* rec : {&alpha, &two, &whole, &alphaAgain, &absent}) data.AddAreaData(*rec);

  map.SetAreaDataPointers(&data);
  EXPECT_EQ(map.GetAreaData(), &data.GetAreaData(2));
  EXPECT_EQ(map.GetArea(Code({1}))->GetAreaData(), nullptr);
  EXPECT_EQ(map.GetArea(Code({1, 1}))->GetAreaData(), &data.GetAreaData(0));
  EXPECT_EQ(map.GetArea(Code({1, 2}))->GetAreaData(), nullptr);
  EXPECT_EQ(map.GetArea(Code({2}))->GetAreaData(), &data.GetAreaData(1));
  EXPECT_EQ(map.GetArea(Code({2, 1}))->GetAreaData(), nullptr);

  // A second run replaces every link, also with null where the new data have no record.
  CVUMAData other;
  CAreaData beta = Record(Code({1, 2}), {6.0});
  other.AddAreaData(beta);
  map.SetAreaDataPointers(&other);
  EXPECT_EQ(map.GetAreaData(), nullptr);
  EXPECT_EQ(map.GetArea(Code({1, 1}))->GetAreaData(), nullptr);
  EXPECT_EQ(map.GetArea(Code({1, 2}))->GetAreaData(), &other.GetAreaData(0));

  map.SetAreaDataPointers(nullptr);
  EXPECT_EQ(map.GetArea(Code({1, 2}))->GetAreaData(), nullptr);
}

TEST(AreaLinks, LinksAgreeWithFindAreaDataOnALargeTree) {
  CVUMAMap map;
  CVUMAData data;
  for (int s = 1; s <= 20; ++s) {
    for (int c = 1; c <= 50; ++c) map.InsertArea(L"unit", Code({s, c}));
  }
  // Records for some units, some groups and some codes the map lacks, with duplicates.
  double value = 0;
  for (int s = 0; s <= 22; s += 2) {
    for (int c = 0; c <= 60; c += 3) {
      CAreaData rec = Record(c == 0 ? Code({s}) : Code({s, c}), {value++});
      data.AddAreaData(rec);
      if (c % 9 == 0) data.AddAreaData(rec);
    }
  }
  map.SetAreaDataPointers(&data);

  std::vector<CMapOb*> pending{&map};
  int linked = 0;
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    SCOPED_TRACE(vumatest::Utf8(node->GetArea().GetAreasStr()));
    EXPECT_EQ(node->GetAreaData(), data.FindAreaData(node->GetArea()));
    if (node->GetAreaData() != nullptr) ++linked;
    for (int i = 0; i < node->GetNumChildren(); ++i) pending.push_back(node->GetChild(i));
  }
  EXPECT_GT(linked, 100);
}

}  // namespace
