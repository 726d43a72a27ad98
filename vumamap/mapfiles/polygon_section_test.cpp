// CPolygon's "[Polygon]" section: the reader and writer, progress and cancel.
#include "vumamap/map/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/progress_recorder.h"
#include "tests/support/rect_check.h"
#include "tests/support/test_support.h"
#include "vumamap/mapfiles/section_test_support.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/util/numbers.h"

namespace {

using maptest::OpenSpec;
using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::ExpectRect;
using vumatest::ProgressRecorder;
using vumatest::TempDir;

constexpr float kMax = 3.4028235e38f;

struct Point {
  float x;
  float y;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

std::vector<Point> PointsF(const CPolygon& poly) {
  std::vector<Point> points;
  for (int i = 0; i < poly.GetSizeF(); ++i) {
    const tagVUMAPOINTF p = poly.GetPointF(i);
    points.push_back({p.x, p.y});
  }
  return points;
}

TEST(PolygonRead, SectionBodies) {
  struct Case {
    const char* name;
    std::string body;  // the lines after "[Polygon]"
    int result;
    std::vector<Point> points;
    int hole;
    std::vector<Box> boxes;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"points up to the end of the file", "1 2\n-3.25 4.5\n", 1, {{1, 2}, {-3.25f, 4.5f}}, 0, {}},
      {"further tokens are ignored", "1.5 2.5 9\n", 1, {{1.5f, 2.5f}}, 0, {}},
      {"Hole=No makes a hole too", "Hole=No\n0 0\n", 1, {{0, 0}}, 1, {}},
      {"a hole line between points", "0 0\nHole=Yes\n1 1\n", 1, {{0, 0}, {1, 1}}, 1, {}},
      {"a small h is a point line", "0 0\nhole=yes\n", 0, {{0, 0}},
       0, {{"Bad coordinates at line 3", MB_OK}}},
      {"a comma is no separator", "1.5,2.5\n", 0, {}, 0, {{"Bad coordinates at line 2", MB_OK}}},
      {"one number only", "7 7\n\n3\n", 0, {{7, 7}}, 0, {{"Bad coordinates at line 4", MB_OK}}},
      {"a line with an empty key", "=5\n", 0, {}, 0, {{"Bad coordinates at line 2", MB_OK}}},
      {"numbers beyond the float range", "1e39 -1e39\n3.4028235e38 -3.4028235e38\n", 1,
       {{inf, -inf}, {kMax, -kMax}}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CSpecFile spec;
    OpenSpec(spec, dir, "[Polygon]\n" + c.body, 1);
    CPolygon poly;
    CRectF rectPoly;
    CRectF rectMap(0, 0, 0, 0);
    EXPECT_EQ(c.result, poly.Build(spec, nullptr, rectPoly, rectMap));
    EXPECT_EQ(c.points, PointsF(poly));
    EXPECT_EQ(c.hole, poly.IsHole());
    EXPECT_EQ(c.boxes, boxes.Boxes());
    EXPECT_EQ(0, poly.GetSize());  // the reader fills the map points only
  }
}

// A double rounded to float as IEEE rounds, beyond the float range too: from halfway between
// the largest float and 2^128 on to an infinity.
float RoundToFloat(double v) {
  if (std::isnan(v) || std::fabs(v) <= kMax) return static_cast<float>(v);
  const float limit = std::fabs(v) >= 340282356779733661637539395458142568448.0
                          ? std::numeric_limits<float>::infinity()
                          : kMax;
  return std::copysign(limit, static_cast<float>(v < 0 ? -1 : 1));
}

// How a point line's command reads through the decoded text: tokens by strtoken with a
// blank, numbers by atod; false for fewer than two tokens.
bool PointOfCommand(CVUMAString command, float& x, float& y) {
  wchar_t* context = nullptr;
  const wchar_t* xText = strtoken(command.wstr().data(), L" ", &context);
  const wchar_t* yText = strtoken(nullptr, L" ", &context);
  if (*xText == L'\0' || *yText == L'\0') return false;
  x = RoundToFloat(atod(xText, 0));
  y = RoundToFloat(atod(yText, 0));
  return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Lines of characters that mean something to a point line, in any order: every line reads
// as its decoded command does (see PointOfCommand), whether it is plain, has a key, a NUL, a
// tab, a character that is not ASCII (in UTF-8 and in Windows-1252) or no number at all.
TEST(PolygonRead, EveryPointLineReadsAsItsDecodedText) {
  const std::vector<std::string> pieces = {"1", "7.25", "-", "+", ".", "e", "E5", "-0.5", "1e39",
                                           "inf", "nan", " ", "  ", "\t", "x", "=", "\xC3\xA9",
                                           "\xE9", std::string(1, '\0'), "_", "(", "9", "3,4"};
  std::mt19937 random(5);
  TempDir dir;
  for (int trial = 0; trial < 2000; ++trial) {
    std::string line;
    for (unsigned n = 1 + random() % 6; n > 0; --n) line += pieces[random() % pieces.size()];
    if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" ")] == '[' ||
        line[line.find_first_not_of(" ")] == 'H')
      continue;
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << testing::PrintToString(line));
    BoxRecorder boxes;
    CSpecFile spec;
    OpenSpec(spec, dir, "[Polygon]\n" + line + "\n", 1);
    CPolygon poly;
    CRectF rectPoly;
    CRectF rectMap(0, 0, 0, 0);
    const int result = poly.Build(spec, nullptr, rectPoly, rectMap);

    CSpecFile again;
    OpenSpec(again, dir, "[Polygon]\n" + line + "\n", 1);
    CVUMAString command;
    CVUMAString value;
    ASSERT_EQ(0, again.GetLine(command, value, true));
    float x = 0.0f;
    float y = 0.0f;
    if (!PointOfCommand(command, x, y)) {
      EXPECT_EQ(0, result);
      EXPECT_EQ(0, poly.GetSizeF());
      continue;
    }
    ASSERT_EQ(1, result);
    ASSERT_EQ(1, poly.GetSizeF());
    EXPECT_TRUE(SameBits(x, poly.GetPointF(0).x)) << x << " vs " << poly.GetPointF(0).x;
    EXPECT_TRUE(SameBits(y, poly.GetPointF(0).y)) << y << " vs " << poly.GetPointF(0).y;
  }
}

TEST(PolygonRead, BoundsOfThePolygonAndTheRunningMapRectangle) {
  TempDir dir;
  CSpecFile spec;
  OpenSpec(spec, dir, "[Polygon]\n-1 5\n3 2\n2 4\n", 1);
  CPolygon poly;
  CRectF rectPoly(9, 9, 9, 9);
  CRectF rectMap(0, 0, 1, 1);
  ASSERT_EQ(1, poly.Build(spec, nullptr, rectPoly, rectMap));
  // left, top: the smallest x and y; right, bottom: the greatest.
  ExpectRect(rectPoly, -1, 2, 3, 5);
  // Only widened, never reset.
  ExpectRect(rectMap, -1, 0, 3, 5);
}

TEST(PolygonRead, AnEmptySectionLeavesTheExtremesAndHandsBackTheNextHeading) {
  TempDir dir;
  BoxRecorder boxes;
  CSpecFile spec;
  OpenSpec(spec, dir, "[Polygon]\n[GeoUnit]\nName=A\n", 1);
  CPolygon poly;
  CRectF rectPoly;
  CRectF rectMap(1, 2, 3, 4);
  EXPECT_EQ(1, poly.Build(spec, nullptr, rectPoly, rectMap));
  EXPECT_EQ(0, poly.GetSizeF());
  ExpectRect(rectPoly, kMax, kMax, -kMax, -kMax);
  ExpectRect(rectMap, 1, 2, 3, 4);
  CVUMAString command;
  CVUMAString argument;
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(CString(L"[GeoUnit]"), command);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(PolygonRead, AppendsToWhatThePolygonHolds) {
  TempDir dir;
  CSpecFile spec;
  OpenSpec(spec, dir, "[Polygon]\n5 6\n", 1);
  CPolygon poly;
  poly.AddPointF(1, 2);
  poly.SetHole(1);
  CRectF rectPoly;
  CRectF rectMap;
  ASSERT_EQ(1, poly.Build(spec, nullptr, rectPoly, rectMap));
  EXPECT_EQ((std::vector<Point>{{1, 2}, {5, 6}}), PointsF(poly));
  EXPECT_EQ(0, poly.IsHole());  // the reader decides the hole flag anew
  ExpectRect(rectPoly, 5, 6, 5, 6);
}

// A file whose point lines are long enough that the byte position passes several thousands.
struct LongPoints {
  std::string text;
  std::vector<std::size_t> lineEnds;  // byte offset just past point line i
};

LongPoints MakeLongPoints(int count) {
  LongPoints f;
  f.text = "[Polygon]\n";
  for (int i = 0; i < count; ++i) {
    f.text += std::to_string(i) + " " + std::to_string(-i) + " " + std::string(700, 'p') + "\n";
    f.lineEnds.push_back(f.text.size());
  }
  return f;
}

TEST(PolygonRead, ProgressAtEveryFifthPoint) {
  const LongPoints f = MakeLongPoints(17);
  TempDir dir;
  ProgressRecorder progress;
  CSpecFile spec;
  OpenSpec(spec, dir, f.text, 1);
  CProgressDlg dlg;
  CPolygon poly;
  CRectF rectPoly;
  CRectF rectMap;
  ASSERT_EQ(1, poly.Build(spec, &dlg, rectPoly, rectMap));
  EXPECT_EQ(17, poly.GetSizeF());
  const std::vector<int> expected = {static_cast<int>(f.lineEnds[4] / 1000),
                                     static_cast<int>(f.lineEnds[9] / 1000),
                                     static_cast<int>(f.lineEnds[14] / 1000)};
  EXPECT_EQ(expected, progress.positions);
  EXPECT_EQ(3, progress.cancelChecks);
  EXPECT_EQ(expected.back(), dlg.GetPos());
}

TEST(PolygonRead, CancelAtAFifthPointFailsAfterThatPointWithoutAMessage) {
  const LongPoints f = MakeLongPoints(17);
  TempDir dir;
  BoxRecorder boxes;
  ProgressRecorder progress(2);  // Cancel pressed by the second look
  CSpecFile spec;
  OpenSpec(spec, dir, f.text, 1);
  CProgressDlg dlg;
  CPolygon poly;
  CRectF rectPoly;
  CRectF rectMap;
  EXPECT_EQ(0, poly.Build(spec, &dlg, rectPoly, rectMap));
  EXPECT_EQ(10, poly.GetSizeF());
  ExpectRect(rectMap, 0, -9, 9, 0);  // the points read stay in the rectangles
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(PolygonWrite, PointsWithFourDecimalsAndTheHoleLineAfterTheHeader) {
  struct Case {
    const char* name;
    int hole;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"outer ring", 0, "\n[Polygon]\n1.0000 2.0000\n3.0000 4.5679\n-0.5000 -1234567.0000\n"},
      {"hole", 1, "\n[Polygon]\nHole=Yes\n1.0000 2.0000\n3.0000 4.5679\n-0.5000 -1234567.0000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Path("out.map");
    CPolygon poly;
    poly.AddPointF(1, 2);
    poly.AddPointF(tagVUMAPOINTF{3, 4.56789f});
    poly.AddPointF(-0.5f, -1234567.0f);
    poly.AddPoint(99, 99);  // drawing points are never written
    poly.SetHole(c.hole);
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    poly.Save(spec);
    ASSERT_TRUE(spec.Close());
    EXPECT_EQ(c.expected, vumatest::ReadFile(path));
  }
}

TEST(PolygonWrite, ReadsBackAsWritten) {
  TempDir dir;
  const std::string path = dir.Path("out.map");
  CPolygon written;
  written.SetHole(1);
  const std::vector<Point> points = {{-79.2462f, 35.8682f}, {0.0001f, -0.0001f}, {1234.5f, 8}};
  for (const Point& p : points) written.AddPointF(p.x, p.y);
  {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    written.Save(spec);
    ASSERT_TRUE(spec.Close());
  }
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  CVUMAString command;
  CVUMAString argument;
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  ASSERT_EQ(CString(L"[Polygon]"), command);
  CPolygon read;
  CRectF rectPoly;
  CRectF rectMap;
  ASSERT_EQ(1, read.Build(spec, nullptr, rectPoly, rectMap));
  EXPECT_EQ(points, PointsF(read));
  EXPECT_EQ(1, read.IsHole());
}

}  // namespace
