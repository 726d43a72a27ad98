// The table of categories: what it writes reads back, a missing file is an empty table, and a
// line of another kind or a code given twice is refused with its number.
#include "vumamap/mapfiles/category_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_support.h"

namespace {

using vuma::CategoryTable;

TEST(CategoryTable, WhatItWritesReadsBack) {
  CategoryTable table;
  table.Set("continent", {"Africa", "Asia", "North\tAmerica"});
  table.Set("party", {"Democrat", "Republican"});
  vumatest::TempDir dir;
  std::string error;
  ASSERT_TRUE(table.Write(dir.Path("x.categories.tsv"), error)) << error;
  CategoryTable back;
  ASSERT_TRUE(back.Read(dir.Path("x.categories.tsv"), error)) << error;
  ASSERT_NE(nullptr, back.Labels("continent"));
  EXPECT_EQ((std::vector<std::string>{"Africa", "Asia", "North America"}), *back.Labels("continent"));
  EXPECT_EQ((std::vector<std::string>{"Democrat", "Republican"}), *back.Labels("party"));
  EXPECT_EQ(nullptr, back.Labels("Party"));
  EXPECT_EQ("out/x.categories.tsv", CategoryTable::PathBeside("out/x.mdf"));
  EXPECT_EQ("out.d/x.categories.tsv", CategoryTable::PathBeside("out.d/x"));
}

TEST(CategoryTable, AMissingFileIsEmptyAndAStrangeLineIsRefused) {
  vumatest::TempDir dir;
  CategoryTable table;
  std::string error;
  EXPECT_TRUE(table.Read(dir.Path("none.categories.tsv"), error));
  EXPECT_TRUE(table.Empty());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"variable\tcode\tlabel\nv\t1\tA\nv\t0\tB\n", "line 3 is not"},
      {"v\t1\tA\nv\tone\tB\n", "line 2 is not"},
      {"v\t2\tA\nv\t2\tB\n", "line 2 gives a code twice"},
      {"\t1\tA\n", "line 1 is not"},
  };
  for (const auto& [text, reason] : cases) {
    std::ofstream(dir.Path("bad.categories.tsv"), std::ios::binary) << text;
    CategoryTable bad;
    EXPECT_FALSE(bad.Read(dir.Path("bad.categories.tsv"), error)) << text;
    EXPECT_NE(std::string::npos, error.find(reason)) << error;
    EXPECT_TRUE(bad.Empty());
  }
  // A code the file skips has an empty label.
  std::ofstream(dir.Path("gap.categories.tsv"), std::ios::binary) << "v\t3\tC\nv\t1\tA\n";
  ASSERT_TRUE(table.Read(dir.Path("gap.categories.tsv"), error)) << error;
  EXPECT_EQ((std::vector<std::string>{"A", "", "C"}), *table.Labels("v"));
}

}  // namespace
