#include "vumamap/util/file_extension.h"

#include <gtest/gtest.h>

namespace {

TEST(FileExtension, TellsAnExtensionInAnyCaseByThePathsEnd) {
  const struct {
    const char* path;
    const char* extension;
    bool has;
  } cases[] = {
      {"nc.mdf", ".mdf", true},   {"NC.MDF", ".mdf", true},   {"dir/x.Map", ".map", true},
      {"nc.mdf.bak", ".mdf", false}, {"mdf", ".mdf", false},  {"x.mdfx", ".mdf", false},
      {"xmpc", "mpc", true},      {"x.mpc", "mpc", true},     {"", ".map", false},
      {"x.m\xc3\x84p", ".m\xc3\x84p", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vuma::HasExtension(c.path, c.extension), c.has) << c.path << " " << c.extension;
}

TEST(FileExtension, DropsOnlyTheExtensionOfTheLastPart) {
  const struct {
    const char* path;
    const char* without;
  } cases[] = {
      {"out/x.map", "out/x"}, {"x.tar.gz", "x.tar"}, {"out.d/x", "out.d/x"},
      {"x", "x"},             {"./x", "./x"},       {"/a/b.", "/a/b"},
      {".map", ".map"},       {"a/.map", "a/.map"}, {"a/..map", "a/."},
  };
  for (const auto& c : cases) EXPECT_EQ(vuma::WithoutExtension(c.path), c.without) << c.path;
}

}  // namespace
