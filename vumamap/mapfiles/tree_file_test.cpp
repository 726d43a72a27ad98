// Tests of the tree file: the header, the blocks of groups and units in tree order, names as
// held, and the result when the file cannot be created or written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vumamap/map/map_ob.h"
#include "vumamap/map/vuma_map.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/util/area_struct.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/vumamap_tree_XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = name;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  std::string Path(const std::string& name) const { return m_path + "/" + name; }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(m_path)) names.insert(e.path().filename().string());
    return names;
  }

 private:
  std::string m_path;
};

// Answers every message box with OK while it lives, so that loads run without a host.
class QuietMessageBoxes {
 public:
  QuietMessageBoxes() {
    m_previous = AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
  }
  ~QuietMessageBoxes() { AfxSetMessageBoxHandler(m_previous); }

 private:
  AfxMessageBoxHandler m_previous;
};

CAreaStruct Code(std::initializer_list<LONG> levels) {
  CAreaStruct area;
  int i = 0;
  for (LONG code : levels) area.SetCode(i++, code);
  return area;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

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
    EXPECT_EQ(ReadText(path), c.expected);
  }
}

TEST(TreeFileTest, GroupReadWithoutChildrenIsALeaf) {
  TempDir dir;
  QuietMessageBoxes quiet;  // the group without polygons draws a warning
  const std::string map = dir.Path("groups.map");
  WriteText(map,
            "[Map]\nMapName=World\n[AreaLevels]\nName=Groups\n"
            "[GeoGroup]\nName=Empty\nAreaStructure=4\n[EndGroup]\n");
  CVUMAMap doc;
  ASSERT_EQ(doc.Build(CVUMAString(map), 0, 0), 1);
  const std::string path = dir.Path("tree.txt");
  EXPECT_NE(doc.WriteTreeFile(CVUMAString(path), CVUMAString(L"b")), 0);
  EXPECT_EQ(ReadText(path), "BaseURL=b\nN=World\nU=\n[L]\nN=Empty\nU=4\n[EOF]\n");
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
  WriteText(path, "earlier");
  CVUMAMap doc;
  doc.AddChild(Node(L"A", {1}));
  vuma::fault::FailWritesAfter(10);
  const int result = doc.WriteTreeFile(CVUMAString(path), CVUMAString(L"b"));
  vuma::fault::FailWritesAfter(-1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadText(path), "earlier");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"tree.txt"});
}

}  // namespace
