// CMapOb's map file sections: the area section reader and writer and the bound merge.
#include "vumamap/map/map_ob.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/rect_check.h"
#include "tests/support/test_support.h"
#include "vumamap/map/tree_test_support.h"
#include "vumamap/mapfiles/section_test_support.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/util/progress_dlg.h"

namespace {

using maptest::OpenSpec;
using maptest::Shape;
using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::Code;
using vumatest::ExpectRect;
using vumatest::TempDir;
using vumatest::Utf8;

constexpr float kMax = 3.4028235e38f;

// Opens the node's reader and writer to the tests.
class Node : public CMapOb {
 public:
  Node() = default;
  Node(const CVUMAString& name, const CAreaStruct& area) : CMapOb(name, area) {}
  using CMapOb::Build;
  using CMapOb::Save;
};

// Reads `text` (the lines after a node's heading) into `node` as a group or a unit.
int Read(Node& node, const std::string& text, int bGroup, CRectF& rectMap,
         const TempDir& dir) {
  CSpecFile spec;
  OpenSpec(spec, dir, text);
  return node.Build(spec, nullptr, bGroup, rectMap);
}

TEST(MapObRead, KeysOfANode) {
  struct Case {
    const char* name;
    std::string body;
    int result;
    std::string expectedName;
    CAreaStruct expectedArea;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"name loses its leading blanks only", "Name=  Wake County  \n", 1, "Wake County  ",
       CAreaStruct(), {}},
      {"keys in any case", "nAmE=x\nareastructure=4\n", 1, "x", Code({4}), {}},
      {"codes at blanks", "AreaStructure=1 2 3\n", 1, "", Code({1, 2, 3}), {}},
      {"codes at commas", "AreaStructure=37,183\n", 1, "", Code({37, 183}), {}},
      {"an empty structure sets nothing", "AreaStructure=\n", 1, "", CAreaStruct(), {}},
      {"eight codes fill the code", "AreaStructure=1 2 3 4 5 6 7 8\n", 1, "",
       Code({1, 2, 3, 4, 5, 6, 7, 8}), {}},
      {"a word fails the read", "Name=a\nAreaStructure=1,2,x\n", 0, "a", Code({1, 2}),
       {{"Bad area structure at line 2\nAreaStructure", MB_OK}}},
      {"a ninth code fails the read", "AreaStructure=1 2 3 4 5 6 7 8 9\n", 0, "",
       Code({1, 2, 3, 4, 5, 6, 7, 8}), {{"Bad area structure at line 1\nAreaStructure", MB_OK}}},
      {"an unknown key is reported and passed", "Colour=3\nName=b\n", 1, "b", CAreaStruct(),
       {{"Error at line 1\nColour", MB_OK}}},
      {"an empty key is reported", "=3\nName=b\n", 1, "b", CAreaStruct(),
       {{"Error at line 1\n", MB_OK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    Node node;
    CRectF rectMap;
    EXPECT_EQ(c.result, Read(node, c.body, 0, rectMap, dir));
    EXPECT_EQ(c.expectedName, Utf8(node.GetName()));
    EXPECT_TRUE(c.expectedArea == node.GetArea()) << Utf8(node.GetArea().GetAreasStr());
    EXPECT_EQ(c.boxes, boxes.Boxes());
  }
}

TEST(MapObRead, SectionsOfAGroup) {
  struct Case {
    const char* name;
    std::string text;  // read by a root group
    int result;
    std::string shape;
    std::vector<Box> boxes;
    std::string nextLine;  // what the file delivers after the read
  };
  const std::vector<Case> cases = {
      {"units close each other", "[GeoUnit]\nName=a\n[GeoUnit]\nName=b\n", 1, "(a b)", {}, ""},
      {"a group ends at its EndGroup",
       "[GeoGroup]\nName=g\n[GeoUnit]\nName=u\n[EndGroup]\n[GeoUnit]\nName=v\n", 1,
       "(g(u) v)", {}, ""},
      {"the name of a group after its children",
       "[GeoGroup]\n[GeoGroup]\nName=inner\n[GeoUnit]\nName=u\n[Polygon]\n0 0\n[EndGroup]\n"
       "Name=late\n[EndGroup]\n[GeoUnit]\nName=after\n",
       1, "(late(inner(u/1)) after)", {}, ""},
      {"a missing EndGroup at the end of the file",
       "[GeoGroup]\nName=g\n[GeoGroup]\nName=h\n[GeoUnit]\nName=u\n", 1, "(g(h(u)))", {}, ""},
      {"polygons of a group of its own", "[GeoGroup]\nName=g\n[Polygon]\n0 0\n[GeoUnit]\n"
       "Name=u\n[EndGroup]\n", 1, "(g/1(u))", {}, ""},
      {"a stray heading in a unit ends the unit after its section",
       "[GeoUnit]\nName=a\n[Legend]\nx=1\ny=2\n[GeoUnit]\nName=b\n", 1, "(a b)",
       {{"Error at line 3\n[Legend]", MB_OK}}, ""},
      {"a stray heading in the group ends the group after its section",
       "[GeoGroup]\nName=g\n[EndGroup]\n[Legend]\nx=1\n[GeoUnit]\nName=b\n", 1, "(g)",
       {{"Error at line 4\n[Legend]", MB_OK}}, "[GeoUnit]"},
      {"headings in any case", "[geogroup]\nName=g\n[GEOUNIT]\nName=u\n[polygon]\n1 1\n"
       "[endgroup]\n", 1, "(g(u/1))", {}, ""},
      {"a failed child is not added",
       "[GeoUnit]\nName=a\n[GeoUnit]\nName=b\nAreaStructure=q\n[GeoUnit]\nName=c\n", 0, "(a)",
       {{"Bad area structure at line 5\nAreaStructure", MB_OK}}, "[GeoUnit]"},
      {"a failed polygon is not added",
       "[GeoUnit]\nName=a\n[Polygon]\n0 0\n[Polygon]\n1\n[GeoUnit]\n", 0, "",
       {{"Bad coordinates at line 6", MB_OK}}, "[GeoUnit]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CSpecFile spec;
    OpenSpec(spec, dir, c.text);
    Node root;
    CRectF rectMap;
    EXPECT_EQ(c.result, root.Build(spec, nullptr, 1, rectMap));
    EXPECT_EQ(c.shape, Shape(root));
    EXPECT_EQ(c.boxes, boxes.Boxes());
    CVUMAString command;
    CVUMAString argument;
    spec.GetLine(command, argument, true);
    EXPECT_EQ(c.nextLine, Utf8(command));
  }
}

TEST(MapObRead, AUnitHandsBackTheHeadingsThatEndIt) {
  for (const char* heading : {"[EndGroup]", "[GeoUnit]", "[GeoGroup]"}) {
    SCOPED_TRACE(heading);
    TempDir dir;
    CSpecFile spec;
    OpenSpec(spec, dir, std::string("Name=u\n") + heading + "\n");
    Node unit;
    CRectF rectMap;
    EXPECT_EQ(1, unit.Build(spec, nullptr, 0, rectMap));
    EXPECT_EQ(0, unit.GetNumChildren());
    CVUMAString command;
    CVUMAString argument;
    ASSERT_EQ(0, spec.GetLine(command, argument, true));
    EXPECT_EQ(heading, Utf8(command));
  }
}

TEST(MapObRead, TheBoundMerge) {
  struct Case {
    const char* name;
    std::string polygons;  // "[Polygon]" sections of one unit
    CRectF bound;
  };
  const std::vector<Case> cases = {
      {"two polygons", "[Polygon]\n0 0\n2 1\n[Polygon]\n5 -3\n6 -2\n", CRectF(0, 1, 6, -3)},
      {"one polygon: top is the greatest y", "[Polygon]\n1 -1\n4 3\n", CRectF(1, 3, 4, -1)},
      {"a first bound that counts as null is forgotten",
       "[Polygon]\n0 0\n9 0\n[Polygon]\n2 5\n3 7\n", CRectF(2, 7, 3, 5)},
      {"the only polygon empty", "[Polygon]\n", CRectF(kMax, -kMax, -kMax, kMax)},
      {"an empty polygon and another", "[Polygon]\n[Polygon]\n0 0\n2 1\n",
       CRectF(-kMax, kMax, kMax, -kMax)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Node unit;
    CRectF rectMap(0, 0, 0, 0);
    ASSERT_EQ(1, Read(unit, "Name=u\n" + c.polygons, 0, rectMap, dir));
    ExpectRect(unit.GetBoundRectF(), c.bound.left, c.bound.top, c.bound.right,
               c.bound.bottom);
  }
}

TEST(MapObRead, TheRunningMapRectangleCoversEveryNodeWithoutExchange) {
  TempDir dir;
  Node root;
  CRectF rectMap(kMax, kMax, -kMax, -kMax);
  ASSERT_EQ(1, Read(root, "[GeoUnit]\n[Polygon]\n0 0\n2 1\n[GeoUnit]\n[Polygon]\n5 -3\n6 -2\n",
                    1, rectMap, dir));
  ExpectRect(rectMap, 0, -3, 6, 1);  // top the smallest y here
  ExpectRect(root.GetBoundRectF(), 0, 0, 0, 0);  // the root has no polygon of its own
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "[GeoGroup]\n";
  return text + "[GeoUnit]\nName=deep\n";
}

TEST(MapObRead, NestingUpToTheBoundIsRead) {
  TempDir dir;
  BoxRecorder boxes;
  Node root;
  CRectF rectMap;
  // 63 groups and the unit: 64 levels below the root.
  ASSERT_EQ(1, Read(root, Nested(CMapOb::kMaxNesting - 1), 1, rectMap, dir));
  const CMapOb* node = &root;
  int depth = 0;
  while (node->GetNumChildren() > 0) {
    node = node->GetChild(0);
    ++depth;
  }
  EXPECT_EQ(CMapOb::kMaxNesting, depth);
  EXPECT_EQ("deep", Utf8(node->GetName()));
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapObRead, DeeperNestingFailsWithTheLineOfTheHeading) {
  for (int groups : {CMapOb::kMaxNesting, 10000}) {
    SCOPED_TRACE(groups);
    TempDir dir;
    BoxRecorder boxes;
    Node root;
    CRectF rectMap;
    EXPECT_EQ(0, Read(root, Nested(groups), 1, rectMap, dir));
    EXPECT_EQ(0, root.GetNumChildren());
    const std::string line = std::to_string(CMapOb::kMaxNesting + 1);
    const std::string heading = groups > CMapOb::kMaxNesting ? "[GeoGroup]" : "[GeoUnit]";
    EXPECT_EQ((std::vector<Box>{{"Error at line " + line + "\n" + heading, MB_OK}}),
              boxes.Boxes());
  }
}

// A node whose polygons are given as (hole flag, first x) pairs.
CMapOb* MakeUnit(const char* name, CAreaStruct area, std::vector<std::pair<int, float>> polys) {
  CMapOb* node = new CMapOb(CVUMAString(name), area);
  for (const auto& [hole, x] : polys) {
    CPolygon* p = new CPolygon;
    p->SetHole(hole);
    p->AddPointF(x, 1.25f);
    p->AddPointF(x + 1, -2);
    node->AddPoly(p);
  }
  return node;
}

TEST(MapObWrite, SectionsOfATree) {
  TempDir dir;
  const std::string path = dir.Path("out.map");
  Node root;
  Node* group = new Node(CVUMAString(L"G"), Code({5}));
  group->AddChild(MakeUnit("U", Code({5, 7}), {{1, 10}, {0, 20}, {1, 30}}));
  root.AddChild(group);
  Node* emptied = new Node(CVUMAString(L"E"), Code({6}));
  emptied->AddChild(new CMapOb);
  emptied->RemoveAllChildren();
  root.AddChild(emptied);
  {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    CProgressDlg dlg;
    dlg.SetStep(1);
    for (Node* top : {group, emptied}) top->Save(spec, &dlg);
    ASSERT_TRUE(spec.Close());
    EXPECT_EQ(3, dlg.GetPos());  // one step per node written
  }
  EXPECT_EQ(
      "\n[GeoGroup]\nName=G\nAreaStructure=5\n"
      "\n[GeoUnit]\nName=U\nAreaStructure=5 7\n"
      "\n[Polygon]\n20.0000 1.2500\n21.0000 -2.0000\n"
      "\n[Polygon]\nHole=Yes\n10.0000 1.2500\n11.0000 -2.0000\n"
      "\n[Polygon]\nHole=Yes\n30.0000 1.2500\n31.0000 -2.0000\n"
      "\n[EndGroup]\n"
      "\n[GeoUnit]\nName=E\nAreaStructure=6\n",
      vumatest::ReadFile(path));

  // Read back: outer ring first, then the holes.
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  Node back;
  CRectF rectMap;
  ASSERT_EQ(1, back.Build(spec, nullptr, 1, rectMap));
  ASSERT_EQ("(G(U/3) E)", Shape(back));
  const CMapOb* unit = back.GetChild(0)->GetChild(0);
  const float firstX[] = {20, 10, 30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(firstX[i], unit->GetPoly(i)->GetPointF(0).x);
    EXPECT_EQ(i == 0 ? 0 : 1, unit->GetPoly(i)->IsHole());
  }
  EXPECT_TRUE(Code({5, 7}) == unit->GetArea());
}

}  // namespace
