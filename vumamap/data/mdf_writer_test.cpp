// Tests of the map data file writer: the exact text it writes, its separators, no-value
// text and MapFile, its failures, and files that load back with the same data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/file.h"
#include "vumamap/util/text_spec_file.h"

namespace {

using datatest::Record;
using vumatest::Box;
using vumatest::Code;
using vumatest::Utf8;

// The current folder for as long as it lives.
class CurrentDir {
 public:
  explicit CurrentDir(const std::string& dir) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) != nullptr) m_previous = buffer;
    EXPECT_EQ(::chdir(dir.c_str()), 0) << dir;
  }
  ~CurrentDir() {
    if (!m_previous.empty()) {
      EXPECT_EQ(::chdir(m_previous.c_str()), 0);
    }
  }
  CurrentDir(const CurrentDir&) = delete;
  CurrentDir& operator=(const CurrentDir&) = delete;

 private:
  std::string m_previous;
};

std::string Line(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "<none>";
  const std::size_t first = at + key.size() + 2;
  return text.substr(first, text.find('\n', first) - first);
}

// A data object for the small map, as the header reader would leave it, without records.
void SetUpSmallData(CVUMAData& data, CVUMAMap& map, int nVars) {
  vumatest::TempDir dir;
  const std::string header = "[MapDataFile]\nAreaLevels=2\nVariables=" + std::to_string(nVars) +
                             "\nThousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=Small\n";
  data.m_pMap = &map;
  map.m_pMapData = &data;
  ASSERT_EQ(data.Build(CString(dir.Write("h.mdf", header)), 0, 1), 1);
  data.SetMapFile(L"small");
}

class MdfWriter : public testing::Test {
 protected:
  MdfWriter() { datatest::BuildSmallMap(map); }

  // Loads a copy of the North Carolina sample from the map file, as a host would; the map
  // loader's warnings about the group without polygons of its own are not looked at.
  void LoadSample(CVUMAMap& nc, CVUMAData& data) {
    vumatest::BoxRecorder loading;
    for (const char* name : {"nc.mdf", "nc.map"})
      std::filesystem::copy_file(std::filesystem::path(VUMAMAP_SAMPLE_DIR) / name,
                                 source.Path(name));
    data.m_pMap = &nc;
    nc.m_pMapData = &data;
    ASSERT_EQ(data.Build(CString(source.Path("nc.mdf")), 1, 1), 1);
    ASSERT_EQ(nc.HasFloatCoords(), 1);
  }

  // Reads `path` back into new objects and expects the data of `data` on `nc`.
  void ExpectLoadsBack(const std::string& path, CVUMAMap& nc, CVUMAData& data, int textMapUsed) {
    CVUMAMap map2;
    CVUMAData data2;
    data2.m_pMap = &map2;
    ASSERT_EQ(data2.Build(CString(path), 1, 1), 1);
    EXPECT_EQ(data2.IsTextMapUsed(), textMapUsed);
    EXPECT_EQ(map2.IsBuilt(), 1);
    EXPECT_EQ(data2.GetNumDataLevels(), data.GetNumDataLevels());
    EXPECT_EQ(data2.GetNumVars(), data.GetNumVars());
    EXPECT_EQ(Utf8(data2.GetNoValue()), Utf8(data.GetNoValue()));
    EXPECT_EQ(Utf8(data2.GetMapLabel()), Utf8(data.GetMapLabel()));
    EXPECT_EQ(Utf8(data2.GetLinkToFile()), Utf8(data.GetLinkToFile()));
    EXPECT_EQ(data2.IsOldFormat(), false);
    for (int i = 1; i <= data.GetNumDataLevels(); ++i)
      EXPECT_EQ(Utf8(map2.GetLevelName(i)), Utf8(nc.GetLevelName(i)));
    for (int j = 0; j < data.GetNumVars(); ++j) {
      EXPECT_EQ(Utf8(data2.GetVarName(j)), Utf8(data.GetVarName(j)));
      EXPECT_EQ(data2.GetVarDecs(j), data.GetVarDecs(j));
    }
    ASSERT_EQ(data2.GetNumAreas(), data.GetNumAreas());
    for (int r = 0; r < data.GetNumAreas(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(data2.GetAreaData(r) == data.GetAreaData(r), 1);
      EXPECT_EQ(data.GetAreaData(r) == data2.GetAreaData(r), 1);
      CMapOb* before = nullptr;
      CMapOb* after = nullptr;
      ASSERT_TRUE(nc.Find(data.GetAreaData(r).GetArea(), before));
      ASSERT_TRUE(map2.Find(data.GetAreaData(r).GetArea(), after));
      EXPECT_EQ(Utf8(after->GetName()), Utf8(before->GetName()));
    }
  }

  vumatest::TempDir source;
  vumatest::TempDir target;
  vumatest::BoxRecorder boxes;
  CVUMAMap map;
};

TEST_F(MdfWriter, WritesHeaderAndDataSection) {
  vumatest::ProfileScope profile(",", ".");
  CVUMAData data;
  SetUpSmallData(data, map, 2);
  data.SetVarName(0, L"Pop");
  data.SetVarName(1, L"Rate");
  data.SetVarDecs(0, 1);
  CAreaData alpha = Record(Code({1, 1}), {1234.5, NO_VALUE, 0});
  CAreaData one = Record(Code({1}), {-0.26, 3, 0});
  CAreaData absent = Record(Code({3, 3}), {0, 1e6, 0});
  for (CAreaData* rec : {&alpha, &one, &absent}) data.AddAreaData(*rec);

  CSpecFile spec(0);
  ASSERT_TRUE(spec.Open(CString(target.Path("small.mdf")), CSpecFile::modeWrite));
  map.SaveMdfSpec(spec);
  ASSERT_TRUE(spec.Close());
  EXPECT_EQ(vumatest::ReadFile(target.Path("small.mdf")),
            "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=small\nAreaLevels=2\nVariables=2\n"
            "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=Small\n\n[Data]\n"
            "State\tCounty\tArea Name\tPop\tRate\n"
            "1\t1\tAlpha\t1,234.5\tNA\n"
            "1\t-99999999\tOne\t-0.3\t3\n"
            "3\t3\t~\t0.0\t1,000,000\n");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MdfWriter, SeparatorsAreOnesTheHeaderCanNameAndDiffer) {
  struct Case {
    const char* profile;
    const char* thousands;
    const char* decimal;
  };
  const std::vector<Case> cases = {
      {"sThousand=,\nsDecimal=.\n", "Comma", "Dot"},
      {"sThousand=.\nsDecimal=,\n", "Dot", "Comma"},
      {"sThousand=\"'\"\nsDecimal=.\n", "Space", "Dot"},     // apostrophe: no keyword
      {"sThousand=.\nsDecimal=\xC2\xB7\n", "Space", "Dot"},  // middle dot; '.' then clashes
      {"sThousand= \nsDecimal=,\n", "Space", "Comma"},
      {"sThousand=,\nsDecimal=,\n", "Space", "Comma"},
      {"sThousand=\nsDecimal=\n", "Comma", "Dot"},  // empty: the data object's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    vumatest::ProfileScope profile(c.profile);
    CVUMAMap small;
    datatest::BuildSmallMap(small);
    CVUMAData data;
    SetUpSmallData(data, small, 1);
    data.SetVarName(0, L"Pop");
    data.SetVarDecs(0, 2);
    CAreaData rec = Record(Code({1, 1}), {-1234567.25, 0});
    data.AddAreaData(rec);
    const std::string path = target.Path("sep.mdf");
    small.SaveMdf(CString(path));
    const std::string text = vumatest::ReadFile(path);
    EXPECT_EQ(Line(text, "Thousands"), c.thousands);
    EXPECT_EQ(Line(text, "Decimal"), c.decimal);

    CVUMAMap map2;
    datatest::BuildSmallMap(map2);
    CVUMAData data2;
    data2.m_pMap = &map2;
    ASSERT_EQ(data2.Build(CString(path), 0, 1), 1);
    ASSERT_EQ(data2.GetNumAreas(), 1);
    EXPECT_EQ(data2.GetAreaData(0).GetValue(0), -1234567.25);
    EXPECT_EQ(data2.GetVarDecs(0), 2);
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MdfWriter, NoValueTextThatWouldNotReadBack) {
  struct Case {
    const char* noValue;
    bool missing;
    const char* written;
  };
  const std::vector<Case> cases = {
      {"", true, "NA"},     {"", false, ""},      {" n/a", true, "NA"},
      {"n/a ", true, "NA"}, {"n/a", true, "n/a"}, {"a\tb", true, "NA"},
  };
  vumatest::ProfileScope profile(",", ".");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.noValue + "\"");
    CVUMAMap small;
    datatest::BuildSmallMap(small);
    CVUMAData data;
    SetUpSmallData(data, small, 2);
    data.SetVarName(0, L"A");
    data.SetVarName(1, L"B");
    data.SetNoValue(CString(c.noValue));
    CAreaData rec = Record(Code({2, 1}), {c.missing ? NO_VALUE : 1.0, 2.0, 0});
    data.AddAreaData(rec);
    const std::string path = target.Path("nv.mdf");
    small.SaveMdf(CString(path));
    EXPECT_EQ(Line(vumatest::ReadFile(path), "NoValue"), c.written);

    CVUMAMap map2;
    datatest::BuildSmallMap(map2);
    CVUMAData data2;
    data2.m_pMap = &map2;
    ASSERT_EQ(data2.Build(CString(path), 0, 1), 1);
    ASSERT_EQ(data2.GetNumAreas(), 1);
    EXPECT_EQ(data2.GetAreaData(0) == rec, 1);
  }
}

TEST_F(MdfWriter, LinkToIsWrittenWhenSet) {
  vumatest::ProfileScope profile(",", ".");
  CVUMAData data;
  SetUpSmallData(data, map, 1);
  data.SetVarName(0, L"A");
  const std::string path = target.Path("link.mdf");
  map.SaveMdf(CString(path));
  EXPECT_EQ(Line(vumatest::ReadFile(path), "LinkTo"), "<none>");
  data.SetLinkToFile(L"pages/nc.htm");
  map.SaveMdf(CString(path));
  EXPECT_EQ(Line(vumatest::ReadFile(path), "LinkTo"), "pages/nc.htm");
}

TEST_F(MdfWriter, NamesThatWouldBreakTheColumns) {
  vumatest::ProfileScope profile(",", ".");
  CVUMAData data;
  SetUpSmallData(data, map, 2);
  data.SetVarName(1, L"Rate\tper 1000");
  map.SetLevelName(2, L"");
  CMapOb* alpha = nullptr;
  ASSERT_TRUE(map.Find(Code({1, 1}), alpha));
  alpha->SetName(L"Al\tpha\nTown");
  CAreaData rec = Record(Code({1, 1}), {1, 2, 0});
  data.AddAreaData(rec);
  const std::string path = target.Path("names.mdf");
  map.SaveMdf(CString(path));

  CVUMAMap map2;
  datatest::BuildSmallMap(map2);
  CVUMAData data2;
  data2.m_pMap = &map2;
  ASSERT_EQ(data2.Build(CString(path), 0, 1), 1);
  EXPECT_EQ(Utf8(data2.GetVarName(0)), "Variable 1");
  EXPECT_EQ(Utf8(data2.GetVarName(1)), "Rate per 1000");
  EXPECT_EQ(Utf8(map2.GetLevelName(2)), "County");
  ASSERT_TRUE(map2.Find(Code({1, 1}), alpha));
  EXPECT_EQ(Utf8(alpha->GetName()), "Al pha Town");
  ASSERT_EQ(data2.GetNumAreas(), 1);
  EXPECT_EQ(data2.GetAreaData(0) == rec, 1);
}

TEST_F(MdfWriter, SampleLoadsBackWithTheSystemSeparators) {
  struct Case {
    const char* profile;
    const char* firstValue;
  };
  const std::vector<Case> cases = {{"sThousand=,\nsDecimal=.\n", "4,672"},
                                   {"sThousand=.\nsDecimal=,\n", "4.672"},
                                   {"sThousand=\"'\"\nsDecimal=,\n", "4 672"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    vumatest::ProfileScope profile(c.profile);
    vumatest::TempDir from;
    vumatest::TempDir to;
    for (const char* name : {"nc.mdf", "nc.map"})
      std::filesystem::copy_file(std::filesystem::path(VUMAMAP_SAMPLE_DIR) / name,
                                 from.Path(name));
    CVUMAMap nc;
    CVUMAData data;
    data.m_pMap = &nc;
    nc.m_pMapData = &data;
    ASSERT_EQ(data.Build(CString(from.Path("nc.mdf")), 1, 1), 1);
    boxes.Clear();
    // Missing values, decimals and a link, which the sample itself lacks.
    data.GetAreaData(3).SetValue(2, NO_VALUE);
    data.GetAreaData(7).SetValue(1, 13.25);
    data.SetVarDecs(1, 2);
    data.SetLinkToFile(L"nc.htm");

    const std::string path = to.Path("out.mdf");
    {
      // The compiled map file goes beside the map data file, not into the current folder.
      vumatest::TempDir cwd;
      CurrentDir inside(cwd.Dir());
      nc.SaveMdf(CString(path));
      EXPECT_FALSE(vumatest::Exists(cwd.Path("nc.mpc")));
    }
    EXPECT_TRUE(vumatest::Exists(to.Path("nc.mpc")));
    const std::string text = vumatest::ReadFile(path);
    EXPECT_EQ(Line(text, "MapFile"), "nc");
    EXPECT_NE(text.find("\tAlamance\t" + std::string(c.firstValue) + "\t"), std::string::npos);
    ExpectLoadsBack(path, nc, data, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

TEST_F(MdfWriter, WithoutCompiledMapFileMapFileLeadsToTheMapItCameFrom) {
  vumatest::ProfileScope profile(",", ".");
  CVUMAMap nc;
  CVUMAData data;
  LoadSample(nc, data);
  nc.SaveMdf(CString(target.Path("first.mdf")));

  // Loaded from the compiled map file, the map has no map coordinates to compile again.
  CVUMAMap compiled;
  CVUMAData fromCompiled;
  fromCompiled.m_pMap = &compiled;
  compiled.m_pMapData = &fromCompiled;
  ASSERT_EQ(fromCompiled.Build(CString(target.Path("first.mdf")), 1, 1), 1);
  ASSERT_EQ(compiled.HasFloatCoords(), 0);
  boxes.Clear();
  // Nor can it be saved as a map file, which would keep no point of it.
  EXPECT_EQ(compiled.SaveMap(CVUMAString(CString(target.Path("saved.map"))), nullptr), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Cannot save map file; no floating point coordinates loaded.");
  EXPECT_FALSE(vumatest::Exists(target.Path("saved.map")));

  vumatest::TempDir other;
  compiled.SaveMdf(CString(other.Path("second.mdf")));
  EXPECT_FALSE(vumatest::Exists(other.Path("nc.mpc")));
  EXPECT_EQ(Line(vumatest::ReadFile(other.Path("second.mdf")), "MapFile"), target.Path("nc"));
  ExpectLoadsBack(other.Path("second.mdf"), compiled, fromCompiled, 0);

  compiled.SaveMdf(CString(target.Path("third.mdf")));
  EXPECT_EQ(Line(vumatest::ReadFile(target.Path("third.mdf")), "MapFile"), "nc");
  ExpectLoadsBack(target.Path("third.mdf"), compiled, fromCompiled, 0);
  EXPECT_EQ(Utf8(compiled.GetMapDataFile()), target.Path("third.mdf"));
}

TEST_F(MdfWriter, FailedCompiledMapFileStopsTheSave) {
  CVUMAMap nc;
  CVUMAData data;
  LoadSample(nc, data);
  const std::string path = target.Path("no/such/folder/out.mdf");
  nc.SaveMdf(CString(path));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text.rfind("Cannot create compiled map file ", 0), 0u);
  EXPECT_FALSE(vumatest::Exists(path));
  EXPECT_EQ(Utf8(nc.GetMapDataFile()), path);
}

TEST_F(MdfWriter, FileThatCannotBeWritten) {
  CVUMAData data;
  SetUpSmallData(data, map, 1);
  data.SetVarName(0, L"A");
  const std::string unopenable = target.Path("no/such/folder/out.mdf");
  map.SaveMdf(CString(unopenable));
  EXPECT_EQ(boxes.Boxes(),
            std::vector<Box>({{"Cannot open map data file " + unopenable, MB_ICONEXCLAMATION}}));

  boxes.Clear();
  const std::string earlier = target.Write("out.mdf", "earlier");
  {
    vumatest::FailingWrites failing(10);
    map.SaveMdf(CString(earlier));
  }
  EXPECT_EQ(boxes.Boxes(),
            std::vector<Box>({{"Cannot open map data file " + earlier, MB_ICONEXCLAMATION}}));
  EXPECT_EQ(vumatest::ReadFile(earlier), "earlier");
}

}  // namespace
