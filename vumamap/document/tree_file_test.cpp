// Tests of the tree file: the header, the blocks of groups and units in tree order, names as
// held, and the result when the file cannot be created or written.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/util/area_struct.h"

namespace {

using vumatest::BoxRecorder;
using vumatest::Code;
using vumatest::ReadFile;
using vumatest::TempDir;
using vumatest::WriteFile;

CMapOb* Node(const wchar_t* name, std::initializer_list<LONG> code) {
  return new CMapOb(name, Code(code));
}

TEST(TreeFileTest, WritesTheTree) {
  struct Case {
    const char* what;
    std::function<void(CVUMAMap&)> build;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"document without areas", [](CVUMAMap&) {},
       "BaseURL=http://host/areas?id=\nN=World\nU=\n[EOF]\n"},
      {"a group holding two units",
       [](CVUMAMap& doc) {
         CMapOb* group = Node(L"North", {1});
         group->AddChild(Node(L"Alpha", {1, 1}));
         group->AddChild(Node(L"  Beta ", {1, 2}));  // written as held, blanks and all
         doc.AddChild(group);
       },
       "BaseURL=http://host/areas?id=\nN=World\nU=\n"
       "[N]\nN=North\nU=1\n[L]\nN=Alpha\nU=1/1\n[L]\nN=  Beta \nU=1/2\n[EN]\n[EOF]\n"},
      {"nested groups and a unit after them",
       [](CVUMAMap& doc) {
         CMapOb* outer = Node(L"G", {2});
         CMapOb* inner = Node(L"H", {2, 1});
         inner->AddChild(Node(L"I", {2, 1, 1}));
         outer->AddChild(inner);
         doc.AddChild(outer);
         doc.AddChild(Node(L"J", {3}));
       },
       "BaseURL=http://host/areas?id=\nN=World\nU=\n"
       "[N]\nN=G\nU=2\n[N]\nN=H\nU=2/1\n[L]\nN=I\nU=2/1/1\n[EN]\n[EN]\n"
       "[L]\nN=J\nU=3\n[EOF]\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVUMAMap doc;
    doc.SetName(L"World");
    c.build(doc);
    const std::string path = dir.Path("tree.txt");
    EXPECT_NE(doc.WriteTreeFile(CVUMAString(path), CVUMAString(L"http://host/areas?id=")), 0);
    EXPECT_EQ(ReadFile(path), c.expected);
  }
}

TEST(TreeFileTest, GroupReadWithoutChildrenIsALeaf) {
  TempDir dir;
  BoxRecorder quiet;  // the group without polygons draws a warning
  const std::string map = dir.Path("groups.map");
  WriteFile(map,
            "[Map]\nMapName=World\n[AreaLevels]\nName=Groups\n"
            "[GeoGroup]\nName=Empty\nAreaStructure=4\n[EndGroup]\n");
  CVUMAMap doc;
  ASSERT_EQ(doc.Build(CVUMAString(map), 0, 0), 1);
  const std::string path = dir.Path("tree.txt");
  EXPECT_NE(doc.WriteTreeFile(CVUMAString(path), CVUMAString(L"b")), 0);
  EXPECT_EQ(ReadFile(path), "BaseURL=b\nN=World\nU=\n[L]\nN=Empty\nU=4\n[EOF]\n");
}

TEST(TreeFileTest, FileThatCannotBeCreated) {
  TempDir dir;
  CVUMAMap doc;
  doc.AddChild(Node(L"A", {1}));
  EXPECT_EQ(doc.WriteTreeFile(CVUMAString(dir.Path("missing/tree.txt")), CVUMAString(L"b")), 0);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(TreeFileTest, FailedWriteKeepsTheEarlierFile) {
  TempDir dir;
  const std::string path = dir.Path("tree.txt");
  WriteFile(path, "earlier");
  CVUMAMap doc;
  doc.AddChild(Node(L"A", {1}));
  vuma::fault::FailWritesAfter(10);
  const int result = doc.WriteTreeFile(CVUMAString(path), CVUMAString(L"b"));
  vuma::fault::FailWritesAfter(-1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(path), "earlier");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"tree.txt"});
}

}  // namespace
