// The table of identifiers: what it writes reads back with its look-ups, a missing file is an
// empty table, and a line of another kind is refused with its number.
#include "vumamap/mapfiles/identifier_table.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using vuma::IdentifierEntry;
using vuma::IdentifierTable;

CAreaStruct Code(std::initializer_list<LONG> codes) {
  CAreaStruct code;
  int l = 0;
  for (LONG c : codes) code.SetCode(l++, c);
  return code;
}

TEST(IdentifierTable, WhatItWritesReadsBackWithItsLookUps) {
  IdentifierTable table;
  table.Add({1, {}, "06", 6});
  table.Add({2, {6}, "037", 37});
  table.Add({2, {48}, "037", 37});  // the same text under another parent
  table.Add({1, {}, "Côte d\tIvoire", 7});
  vumatest::TempDir dir;
  std::string error;
  ASSERT_TRUE(table.Write(dir.Path("x.codes.tsv"), error)) << error;
  IdentifierTable back;
  ASSERT_TRUE(back.Read(dir.Path("x.codes.tsv"), error)) << error;
  ASSERT_EQ(back.Entries().size(), 4u);
  EXPECT_EQ(*back.Text(Code({6}), 1), "06");
  EXPECT_EQ(*back.Text(Code({6, 37}), 2), "037");
  EXPECT_EQ(*back.Text(Code({48, 37}), 2), "037");
  EXPECT_EQ(back.Text(Code({5, 37}), 2), nullptr);
  EXPECT_EQ(*back.Text(Code({7}), 1), "Côte d Ivoire");  // a tab is a blank
  EXPECT_EQ(back.Code(2, {6}, "037"), 37);
  EXPECT_EQ(back.Code(2, {5}, "037"), std::nullopt);
  EXPECT_EQ(back.Code(1, {}, "6"), std::nullopt);  // texts are matched as written
  EXPECT_TRUE(back.HasLevel(2));
  EXPECT_FALSE(back.HasLevel(3));
}

TEST(IdentifierTable, AMissingFileIsAnEmptyTableAndABadLineIsRefused) {
  vumatest::TempDir dir;
  IdentifierTable table;
  std::string error;
  EXPECT_TRUE(table.Read(dir.Path("none.codes.tsv"), error));
  EXPECT_TRUE(table.Empty());
  const char* const bad[] = {
      "1\t\tA\tx\n",        // a code that is no number
      "2\t\tA\t1\n",        // a level without its parent's codes
      "1\t5\tA\t1\n",       // parent codes at level 1
      "0\t\tA\t1\n",        // no level 0
      "1\t\tA\n",           // a field short
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const std::string path =
        dir.Write("bad.codes.tsv", "level\tparent codes\tvalue\tcode\n1\t\tB\t2\n" + std::string(line));
    EXPECT_FALSE(table.Read(path, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_TRUE(table.Empty());
  }
}

TEST(IdentifierTable, ItsPathIsBesideTheMap) {
  EXPECT_EQ(IdentifierTable::PathBeside("out/x.map"), "out/x.codes.tsv");
  EXPECT_EQ(IdentifierTable::PathBeside("out/x.mpc"), "out/x.codes.tsv");
  EXPECT_EQ(IdentifierTable::PathBeside("out.d/x"), "out.d/x.codes.tsv");
}

}  // namespace
