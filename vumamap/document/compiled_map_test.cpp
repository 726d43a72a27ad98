// Tests of the compiled map file: its byte layout, reading it back with and without the map
// pass, the old signature, refused versions, short and damaged files, SaveMpc's failures and
// the path rule that sends a load to the compiled reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/map/polygon.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/document/mapfiles_test_support.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/platform/wait_cursor.h"
#include "vumamap/util/area_struct.h"

// Every allocation of the process passes here, so that a load can be held to allocating no
// more than its file's bytes justify.
namespace {
std::atomic<bool> g_trackAllocations{false};
std::atomic<std::size_t> g_largestAllocation{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_trackAllocations.load(std::memory_order_relaxed)) {
    std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Kept out of line, so that the compiler does not pair the inlined free with a new.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using mapfilestest::FloatMap;
using vumatest::Code;
using Bytes = std::vector<unsigned char>;

constexpr std::int32_t kNoCode = -99999999;

// Records the largest single allocation while it lives.
struct AllocationTracker {
  AllocationTracker() {
    g_largestAllocation = 0;
    g_trackAllocations = true;
  }
  ~AllocationTracker() { g_trackAllocations = false; }
  std::size_t Largest() const { return g_largestAllocation; }
};

// A node with an angle, as the projection leaves it.
class AngledNode : public CMapOb {
 public:
  AngledNode(const wchar_t* name, const CAreaStruct& area, float angle) : CMapOb(name, area) {
    m_fAngle = angle;
  }
};

Bytes ReadBytes(const std::string& path) {
  const std::string bytes = vumatest::ReadFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  vumatest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Little-endian values written out one by one, with named places for later damage.
struct Writer {
  Bytes v;
  std::map<std::string, std::size_t> at;

  Writer& Mark(const std::string& name) {
    at[name] = v.size();
    return *this;
  }
  Writer& Raw(std::initializer_list<unsigned> bytes) {
    for (unsigned b : bytes) v.push_back(static_cast<unsigned char>(b));
    return *this;
  }
  Writer& U16(unsigned value) { return Raw({value & 0xFF, (value >> 8) & 0xFF}); }
  Writer& I32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return Raw({u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24});
  }
  Writer& F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return I32(static_cast<std::int32_t>(bits));
  }
  // A short wide string: the Unicode mark, a one-byte length, the UTF-16 units.
  Writer& Str(const std::wstring& text) {
    Raw({0xFF, 0xFE, 0xFF, static_cast<unsigned>(text.size())});
    for (wchar_t ch : text) U16(static_cast<unsigned>(ch));
    return *this;
  }
  Writer& Code(std::initializer_list<std::int32_t> levels) {
    int n = 0;
    for (std::int32_t code : levels) {
      I32(code);
      ++n;
    }
    for (; n < 8; ++n) I32(kNoCode);
    return *this;
  }
  Writer& Signature(const std::wstring& text) {
    for (wchar_t ch : text) U16(static_cast<unsigned>(ch));
    return *this;
  }
  // Signature, flag, count and eight empty level names.
  Writer& EmptyHeader() {
    Signature(L"Tamlo 7.0\x1A").I32(0).I32(0);
    for (int i = 0; i < 8; ++i) Str(L"");
    return *this;
  }
  void Put(const std::string& name, std::int32_t value) {
    const std::size_t p = at.at(name);
    Writer w;
    w.I32(value);
    std::copy(w.v.begin(), w.v.end(), v.begin() + static_cast<std::ptrdiff_t>(p));
  }
};

// The small map: Land holds A (an outer ring, a hole and the unit A1) and B.
void FillSmallMap(CVUMAMap& doc) {
  doc.SetName(L"Land");
  doc.SetLongLat(1);
  doc.AddLevelName(L"Land");
  doc.AddLevelName(L"Region");
  doc.SetBoundRect(CRect(0, 0, 32000, -16000));
  doc.SetBoundRectF(CRectF(1, 2, 3, 4));

  auto* a = new AngledNode(L"A", Code({7}), 0.5f);
  a->SetBoundRect(CRect(10, -20, 30, -40));
  a->SetBoundRectF(CRectF(0.5f, 8, 2.5f, 6));
  auto* outer = new CPolygon;
  outer->AddPoint(10, -20);
  outer->AddPoint(30, -40);
  outer->AddPointF(0.5f, 8);
  outer->AddPointF(2.5f, 6);
  a->AddPoly(outer);
  auto* hole = new CPolygon;
  hole->AddPoint(11, -21);
  hole->AddPointF(0.75f, 7.5f);
  hole->SetHole(1);
  a->AddPoly(hole);
  a->AddChild(new CMapOb(L"A1", Code({7, 1})));
  doc.AddChild(a);

  auto* b = new AngledNode(L"B", Code({9}), -0.25f);
  b->SetBoundRect(CRect(40, -50, 60, -70));
  b->SetBoundRectF(CRectF(4, 5, 6, 3));
  auto* ring = new CPolygon;
  ring->AddPoint(40, -50);
  ring->AddPoint(60, -50);
  ring->AddPoint(60, -70);
  ring->AddPointF(4, 5);
  ring->AddPointF(6, 5);
  ring->AddPointF(6, 3);
  b->AddPoly(ring);
  doc.AddChild(b);
}

// The small map's file, value by value.
Writer SmallMapFile() {
  Writer w;
  w.Signature(L"Tamlo 7.0\x1A").I32(1).Mark("levels").I32(2).Str(L"Land").Str(L"Region");
  for (int i = 0; i < 6; ++i) w.Str(L"");

  // Drawing pass.
  w.Str(L"Land").I32(0).I32(0).I32(32000).I32(-16000).F32(0).Mark("draw.root.polys1").I32(0);
  w.Code({}).I32(0).Mark("draw.root.children").I32(2);
  w.Str(L"A").I32(10).I32(-20).I32(30).I32(-40).F32(0.5f).Mark("draw.A.polys1").I32(2);
  w.Code({7}).Mark("draw.A.polys").I32(2);
  w.Mark("draw.A.poly1.points").I32(2).I32(10).I32(-20).I32(30).I32(-40).I32(0);
  w.I32(1).I32(11).I32(-21).I32(1);
  w.I32(1);
  w.Str(L"A1").I32(0).I32(0).I32(0).I32(0).F32(0).I32(0).Code({7, 1}).I32(0).I32(0);
  w.Str(L"B").I32(40).I32(-50).I32(60).I32(-70).F32(-0.25f).I32(1).Code({9}).I32(1);
  w.I32(3).I32(40).I32(-50).I32(60).I32(-50).I32(60).I32(-70).I32(0);
  w.I32(0);
  w.Mark("map");

  // Map pass: rectangles as top, bottom, left, right.
  w.Str(L"Land").F32(2).F32(4).F32(1).F32(3).I32(0).Code({}).I32(0);
  w.Mark("map.root.children").I32(2);
  w.Mark("map.A.name").Str(L"A").F32(8).F32(6).F32(0.5f).F32(2.5f).I32(2);
  w.Mark("map.A.code").Code({7}).Mark("map.A.polys").I32(2);
  w.Mark("map.A.poly1.points").I32(2).F32(0.5f).F32(8).F32(2.5f).F32(6).I32(0);
  w.I32(1).F32(0.75f).F32(7.5f).Mark("map.A.poly2.hole").I32(1);
  w.Mark("map.A.children").I32(1);
  w.Str(L"A1").F32(0).F32(0).F32(0).F32(0).I32(0).Code({7, 1}).I32(0).I32(0);
  w.Str(L"B").F32(5).F32(3).F32(4).F32(6).I32(1).Code({9}).I32(1);
  w.I32(3).F32(4).F32(5).F32(6).F32(5).F32(6).F32(3).I32(0);
  w.I32(0);
  return w;
}

class CompiledMapTest : public ::testing::Test {
 protected:
  std::string SaveSmallMap(const std::string& name) {
    FloatMap doc;
    FillSmallMap(doc);
    const std::string path = dir.Path(name);
    EXPECT_EQ(doc.SaveMpc(CVUMAString(path)), 1);
    return path;
  }

  vumatest::TempDir dir;
  vumatest::BoxRecorder recorder;
};

void ExpectSameTree(CMapOb& expected, CMapOb& actual, bool bMapPoints) {
  SCOPED_TRACE(expected.GetName().ToUtf8());
  EXPECT_EQ(actual.GetName(), expected.GetName());
  EXPECT_TRUE(actual.GetArea() == expected.GetArea());
  EXPECT_EQ(actual.GetBoundRect(), expected.GetBoundRect());
  EXPECT_EQ(actual.GetAngle(), expected.GetAngle());
  if (bMapPoints) {
    const CRectF& e = expected.GetBoundRectF();
    const CRectF& a = actual.GetBoundRectF();
    EXPECT_EQ(a.left, e.left);
    EXPECT_EQ(a.top, e.top);
    EXPECT_EQ(a.right, e.right);
    EXPECT_EQ(a.bottom, e.bottom);
  }
  ASSERT_EQ(actual.GetNumPolygons(), expected.GetNumPolygons());
  for (int p = 0; p < expected.GetNumPolygons(); ++p) {
    CPolygon* e = expected.GetPoly(p);
    CPolygon* a = actual.GetPoly(p);
    EXPECT_EQ(a->IsHole(), e->IsHole());
    ASSERT_EQ(a->GetSize(), e->GetSize());
    for (int i = 0; i < e->GetSize(); ++i) EXPECT_EQ(a->GetPoint(i), e->GetPoint(i));
    if (bMapPoints) {
      ASSERT_EQ(a->GetSizeF(), e->GetSizeF());
      for (int i = 0; i < e->GetSizeF(); ++i) {
        EXPECT_EQ(a->GetPointF(i).x, e->GetPointF(i).x);
        EXPECT_EQ(a->GetPointF(i).y, e->GetPointF(i).y);
      }
    } else {
      EXPECT_EQ(a->GetSizeF(), 0);
    }
  }
  ASSERT_EQ(actual.GetNumChildren(), expected.GetNumChildren());
  for (int c = 0; c < expected.GetNumChildren(); ++c)
    ExpectSameTree(*expected.GetChild(c), *actual.GetChild(c), bMapPoints);
}

TEST_F(CompiledMapTest, EmptyDocumentLayout) {
  const Bytes name = {0xFF, 0xFE, 0xFF, 0x00};
  const Bytes zero = {0x00, 0x00, 0x00, 0x00};
  const Bytes noCode = {0x01, 0x1F, 0x0A, 0xFA};  // -99999999
  Bytes expected = {'T', 0, 'a', 0, 'm', 0, 'l', 0, 'o',  0,
                    ' ', 0, '7', 0, '.', 0, '0', 0, 0x1A, 0};
  auto append = [&expected](const Bytes& part, int times) {
    for (int i = 0; i < times; ++i) expected.insert(expected.end(), part.begin(), part.end());
  };
  append(zero, 2);    // longitude-and-latitude flag, number of level names
  append(name, 8);    // level names
  append(name, 1);    // drawing pass: name
  append(zero, 6);    // rectangle, angle, polygon count
  append(noCode, 8);  // area code
  append(zero, 2);    // polygon count, child count
  append(name, 1);    // map pass: name
  append(zero, 5);    // rectangle, polygon count
  append(noCode, 8);  // area code
  append(zero, 2);    // polygon count, child count

  FloatMap doc;
  const std::string path = dir.Path("empty.mpc");
  ASSERT_EQ(doc.SaveMpc(CVUMAString(path)), 1);
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(CompiledMapTest, SmallMapLayout) {
  EXPECT_EQ(ReadBytes(SaveSmallMap("small.mpc")), SmallMapFile().v);
}

TEST_F(CompiledMapTest, MapFormRectangleIsTopBottomLeftRight) {
  FloatMap doc;
  doc.SetBoundRectF(CRectF(1, 2, 3, 4));
  const std::string path = dir.Path("rect.mpc");
  ASSERT_EQ(doc.SaveMpc(CVUMAString(path)), 1);
  // After the header (60 bytes), the drawing record (68) and the map record's name (4).
  const Bytes bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), 148u);
  Writer floats;
  floats.F32(2).F32(4).F32(1).F32(3);
  EXPECT_EQ(Bytes(bytes.begin() + 132, bytes.begin() + 148), floats.v);
}

TEST_F(CompiledMapTest, LevelEntriesPastTheCountAreWrittenEmpty) {
  FloatMap doc;
  doc.AddLevelName(L"Kept");
  doc.AddLevelName(L"Dropped");
  doc.SetNumMapLevels(1);
  const std::string path = dir.Path("levels.mpc");
  ASSERT_EQ(doc.SaveMpc(CVUMAString(path)), 1);
  Writer expected;
  expected.Signature(L"Tamlo 7.0\x1A").I32(0).I32(1).Str(L"Kept");
  for (int i = 0; i < 7; ++i) expected.Str(L"");
  const Bytes bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), expected.v.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.v.size())),
            expected.v);

  CVUMAMap loaded;
  ASSERT_EQ(loaded.Build(CVUMAString(path), 1, 0), 1);
  EXPECT_EQ(loaded.GetNumMapLevels(), 1);
  EXPECT_EQ(loaded.GetLevelName(1), L"");
}

TEST_F(CompiledMapTest, StringLengthForms) {
  struct Case {
    int length;
    Bytes prefix;
  };
  const std::vector<Case> cases = {
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    FloatMap doc;
    const std::wstring name(static_cast<std::size_t>(c.length), L'q');
    doc.AddLevelName(name.c_str());
    const std::string path = dir.Path("len.mpc");
    ASSERT_EQ(doc.SaveMpc(CVUMAString(path)), 1);
    const Bytes bytes = ReadBytes(path);
    const std::size_t start = 28;  // after the signature, the flag and the count
    const std::size_t next = start + c.prefix.size() + 2 * name.size();
    ASSERT_GE(bytes.size(), next + 4);
    EXPECT_EQ(Bytes(bytes.begin() + start,
                    bytes.begin() + static_cast<std::ptrdiff_t>(start + c.prefix.size())),
              c.prefix);
    EXPECT_EQ(bytes[start + c.prefix.size()], 'q');
    EXPECT_EQ(bytes[next - 1], 0);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(next),
                    bytes.begin() + static_cast<std::ptrdiff_t>(next + 4)),
              (Bytes{0xFF, 0xFE, 0xFF, 0x00}));

    CVUMAMap loaded;
    ASSERT_EQ(loaded.Build(CVUMAString(path), 0, 0), 1);
    EXPECT_EQ(loaded.GetLevelName(0).wstr(), name);
  }
}

TEST_F(CompiledMapTest, ReadsSingleByteStrings) {
  Writer w;
  w.Signature(L"Tamlo 7.0\x1A").I32(0).I32(1).Raw({4, 'M', 0xE9, 'p', 's'});
  for (int i = 0; i < 7; ++i) w.Str(L"");
  w.Str(L"").I32(0).I32(0).I32(0).I32(0).F32(0).I32(0).Code({}).I32(0).I32(0);
  const std::string path = dir.Path("ansi.mpc");
  WriteBytes(path, w.v);
  CVUMAMap doc;
  ASSERT_EQ(doc.Build(CVUMAString(path), 0, 0), 1);
  EXPECT_EQ(doc.GetLevelName(0), L"M\u00E9ps");
}

TEST_F(CompiledMapTest, DrawingPassRoundTrip) {
  FloatMap original;
  FillSmallMap(original);
  const std::string path = SaveSmallMap("small.mpc");

  CVUMAMap loaded;
  ASSERT_EQ(loaded.Build(CVUMAString(path), 0, 0), 1);
  EXPECT_TRUE(recorder.Boxes().empty());
  ExpectSameTree(original, loaded, false);
  EXPECT_EQ(loaded.IsLongLat(), 1);
  ASSERT_EQ(loaded.GetNumMapLevels(), 2);
  EXPECT_EQ(loaded.GetLevelName(0), L"Land");
  EXPECT_EQ(loaded.GetLevelName(1), L"Region");
  EXPECT_EQ(loaded.HasFloatCoords(), 0);
  EXPECT_EQ(loaded.IsOldMpcFormat(), 0);

  // Linked, and prepared for drawing at level 1.
  CMapOb* a = loaded.GetChild(0);
  CMapOb* a1 = a->GetChild(0);
  EXPECT_EQ(a->GetParent(), &loaded);
  EXPECT_EQ(a1->GetParent(), a);
  EXPECT_EQ(a->GetLevel(), 1);
  EXPECT_EQ(a1->GetLevel(), 2);
  EXPECT_EQ(a->IsDrawn(), 1);
  EXPECT_EQ(a1->IsDrawn(), 0);
  EXPECT_EQ(loaded.GetFileStatus().m_size, ReadBytes(path).size());

  // Without map coordinates the document cannot be saved again.
  const std::string again = dir.Path("again.mpc");
  EXPECT_EQ(loaded.SaveMpc(CVUMAString(again)), 0);
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text,
            "Cannot save .MPC file; no floating point coordinates loaded.");
  EXPECT_FALSE(fs::exists(again));
}

TEST_F(CompiledMapTest, WithoutMapCoordinatesNoMapFileIsWritten) {
  const std::string path = SaveSmallMap("small.mpc");
  const std::string target = dir.Write("small.map", "earlier map file");
  CVUMAMap drawingOnly;
  ASSERT_EQ(drawingOnly.Build(CVUMAString(path), 0, 0), 1);
  EXPECT_EQ(drawingOnly.SaveMap(CVUMAString(target), nullptr), 0);
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text,
            "Cannot save map file; no floating point coordinates loaded.");
  EXPECT_EQ(vumatest::ReadFile(target), "earlier map file");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"small.mpc", "small.map"}));

  // With its map pass the same file saves, every point included.
  CVUMAMap withMapPass;
  ASSERT_EQ(withMapPass.Build(CVUMAString(path), 1, 0), 1);
  EXPECT_EQ(withMapPass.SaveMap(CVUMAString(target), nullptr), 1);
  CVUMAMap back;
  ASSERT_EQ(back.Build(CVUMAString(target), 0, 0), 1);
  auto mapPoints = [](const CMapOb& root) {
    std::vector<std::pair<float, float>> points;
    std::function<void(const CMapOb&)> walk = [&](const CMapOb& node) {
      for (int i = 0; i < node.GetNumPolygons(); ++i)
        for (int k = 0; k < node.GetPoly(i)->GetSizeF(); ++k)
          points.emplace_back(node.GetPoly(i)->GetPointF(k).x, node.GetPoly(i)->GetPointF(k).y);
      for (int i = 0; i < node.GetNumChildren(); ++i) walk(*node.GetChild(i));
    };
    walk(root);
    return points;
  };
  EXPECT_FALSE(mapPoints(withMapPass).empty());
  EXPECT_EQ(mapPoints(back), mapPoints(withMapPass));
}

TEST_F(CompiledMapTest, MapPassRoundTripWritesTheSameBytes) {
  FloatMap original;
  FillSmallMap(original);
  const std::string path = SaveSmallMap("small.mpc");

  CVUMAMap loaded;
  ASSERT_EQ(loaded.Build(CVUMAString(path), 1, 0), 1);
  ExpectSameTree(original, loaded, true);
  EXPECT_EQ(loaded.HasFloatCoords(), 1);

  const std::string again = dir.Path("again.mpc");
  ASSERT_EQ(loaded.SaveMpc(CVUMAString(again)), 1);
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
  EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(CompiledMapTest, OldSignatureTurnsZeroCodesIntoNoCode) {
  FloatMap original;
  original.AddLevelName(L"Old");
  auto* unit = new CMapOb(L"U", Code({0, 5, 0}));
  auto* ring = new CPolygon;
  ring->AddPoint(1, -1);
  ring->AddPointF(1, 1);
  unit->AddPoly(ring);
  original.AddChild(unit);
  const std::string path = dir.Path("old.mpc");
  ASSERT_EQ(original.SaveMpc(CVUMAString(path)), 1);
  const Bytes current = ReadBytes(path);

  struct Case {
    std::wstring signature;
    int bOld;
  };
  const std::vector<Case> cases = {
      {L"QORB MPC1\x1A", 1}, {L"qorb mpc1\x1A", 1}, {L"Qorb mPc1\x1A", 1}, {L"Tamlo 7.0\x1A", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signature.begin(), c.signature.end() - 1));
    Writer sig;
    sig.Signature(c.signature);
    Bytes bytes = current;
    std::copy(sig.v.begin(), sig.v.end(), bytes.begin());
    WriteBytes(path, bytes);
    for (int bLoadFloat = 0; bLoadFloat <= 1; ++bLoadFloat) {
      CVUMAMap loaded;
      ASSERT_EQ(loaded.Build(CVUMAString(path), bLoadFloat, 0), 1);
      EXPECT_EQ(loaded.IsOldMpcFormat(), c.bOld);
      const CAreaStruct& area = loaded.GetChild(0)->GetArea();
      const LONG zero = c.bOld ? AREA_NO_CODE : 0;
      EXPECT_EQ(area.GetCode(0), zero);
      EXPECT_EQ(area.GetCode(1), 5);
      EXPECT_EQ(area.GetCode(2), zero);
      EXPECT_EQ(area.GetCode(3), AREA_NO_CODE);
    }
  }
}

TEST_F(CompiledMapTest, DocumentFromAnOldFileSavesAFileThatReadsBack) {
  FloatMap original;
  original.AddLevelName(L"Old");
  original.AddChild(new CMapOb(L"U", Code({3})));
  const std::string path = dir.Path("old.mpc");
  ASSERT_EQ(original.SaveMpc(CVUMAString(path)), 1);
  Bytes bytes = ReadBytes(path);
  Writer sig;
  sig.Signature(L"QORB MPC1\x1A");
  std::copy(sig.v.begin(), sig.v.end(), bytes.begin());
  WriteBytes(path, bytes);

  CVUMAMap loaded;
  ASSERT_EQ(loaded.Build(CVUMAString(path), 1, 0), 1);
  ASSERT_EQ(loaded.IsOldMpcFormat(), 1);
  loaded.GetChild(0)->SetArea(Code({0, 6}));  // 0 means no code in such a document
  const std::string saved = dir.Path("saved.mpc");
  ASSERT_EQ(loaded.SaveMpc(CVUMAString(saved)), 1);
  EXPECT_EQ(loaded.GetChild(0)->GetArea().GetCode(0), AREA_NO_CODE);

  CVUMAMap again;
  ASSERT_EQ(again.Build(CVUMAString(saved), 1, 0), 1);
  EXPECT_EQ(again.IsOldMpcFormat(), 0);
  EXPECT_TRUE(again.GetChild(0)->GetArea() == loaded.GetChild(0)->GetArea());
}

TEST_F(CompiledMapTest, SignatureVersions) {
  const std::string path = SaveSmallMap("versions.mpc");
  const Bytes current = ReadBytes(path);
  struct Case {
    std::wstring signature;
    bool bAccepted;
  };
  const std::vector<Case> cases = {
      {L"Tamlo 7.1\x1A", false}, {L"Tamlo 8.0\x1A", false},        {L"Garbage!!\x1A", false},
      {L"QORB MPC2\x1A", false}, {std::wstring(10, L'\0'), false}, {L"Tamlo 6.5\x1A", true},
      {L"TAMLO 7.0\x1A", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signature.begin(), c.signature.end()));
    Writer sig;
    sig.Signature(c.signature);
    Bytes bytes = current;
    std::copy(sig.v.begin(), sig.v.end(), bytes.begin());
    WriteBytes(path, bytes);

    CVUMAMap loaded;
    CFileStatus sentinel;
    sentinel.m_size = 4242;
    sentinel.m_szFullName = L"sentinel";
    loaded.SetFileStatus(sentinel);
    recorder.Clear();
    const int result = loaded.Build(CVUMAString(path), 1, 0);
    if (c.bAccepted) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(loaded.GetNumChildren(), 2);
      EXPECT_TRUE(recorder.Boxes().empty());
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(loaded.IsArchiveOK(), 0);
    EXPECT_EQ(loaded.GetNumChildren(), 0);
    EXPECT_EQ(loaded.GetNumMapLevels(), 0);
    EXPECT_EQ(loaded.GetFileStatus().m_size, 4242u);
    EXPECT_EQ(loaded.GetFileStatus().m_szFullName, L"sentinel");
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text,
              "'MapFile' parameter points to invalid file:  " + Upper(path));
    EXPECT_EQ(recorder.Boxes()[0].type, MB_OK);
  }
}

TEST_F(CompiledMapTest, FileThatCannotBeOpened) {
  const std::string path = dir.Path("missing.mpc");
  CVUMAMap doc;
  CFileStatus sentinel;
  sentinel.m_size = 4242;
  doc.SetFileStatus(sentinel);
  EXPECT_EQ(doc.Build(CVUMAString(path), 1, 0), 0);
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text,
            "Error: could not open compiled map file " + path + " for reading");
  EXPECT_EQ(recorder.Boxes()[0].type, MB_ICONERROR);
  EXPECT_EQ(doc.GetFileStatus().m_size, 4242u);
}

TEST_F(CompiledMapTest, TruncatedFileRaisesEndOfFile) {
  const Bytes full = SmallMapFile().v;
  const std::size_t drawingEnd = SmallMapFile().at.at("map");
  const std::string path = dir.Path("short.mpc");
  int waiting = 0;
  const AfxWaitCursorHandler previous =
      AfxSetWaitCursorHandler([&waiting](bool bWaiting) { waiting += bWaiting ? 1 : -1; });
  for (std::size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes(path, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
    for (int bLoadFloat = 0; bLoadFloat <= 1; ++bLoadFloat) {
      CVUMAMap doc;
      if (!bLoadFloat && length >= drawingEnd) {
        EXPECT_EQ(doc.Build(CVUMAString(path), 0, 0), 1);
        continue;
      }
      try {
        doc.Build(CVUMAString(path), bLoadFloat, 0);
        ADD_FAILURE() << "no exception";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      }
      EXPECT_EQ(waiting, 0);
    }
  }
  AfxSetWaitCursorHandler(previous);
  EXPECT_TRUE(recorder.Boxes().empty());
}

// A file that ends inside a polygon's points: in the drawing pass the area being read is not
// kept; in the map pass the polygon holds the map points read whole, as written.
TEST_F(CompiledMapTest, FileEndingInsideThePointsKeepsThePointsReadWhole) {
  const Bytes full = SmallMapFile().v;
  const std::size_t drawing = SmallMapFile().at.at("draw.A.poly1.points") + 4;
  const std::size_t map = SmallMapFile().at.at("map.A.poly1.points") + 4;
  const std::string path = dir.Path("short.mpc");
  for (const std::size_t points : {drawing, map}) {
    for (std::size_t cut = 0; cut <= 16; ++cut) {
      SCOPED_TRACE(testing::Message() << (points == map ? "map" : "drawing") << " pass, " << cut
                                      << " bytes of points");
      WriteBytes(path, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(points + cut)));
      CVUMAMap doc;
      EXPECT_THROW(doc.Build(CVUMAString(path), 1, 0), CArchiveException);
      if (points == drawing) {
        EXPECT_EQ(doc.GetNumChildren(), 0);
        continue;
      }
      ASSERT_EQ(doc.GetNumChildren(), 2);
      const CPolygon* outer = doc.GetChild(0)->GetPoly(0);
      ASSERT_EQ(outer->GetSize(), 2);
      ASSERT_EQ(outer->GetSizeF(), static_cast<int>(cut / 8));
      const float expected[2][2] = {{0.5f, 8}, {2.5f, 6}};
      for (int i = 0; i < outer->GetSizeF(); ++i) {
        EXPECT_EQ(outer->GetPointF(i).x, expected[i][0]);
        EXPECT_EQ(outer->GetPointF(i).y, expected[i][1]);
      }
    }
  }
}

TEST_F(CompiledMapTest, DamagedFileRaisesArchiveException) {
  struct Case {
    const char* what;
    const char* place;
    std::int32_t value;
    bool bDrawingPass;  // the damage lies in the drawing pass, seen without the map pass too
  };
  const std::vector<Case> cases = {
      {"map pass name", "map.A.name", 0, false},
      {"map pass code", "map.A.code", 8, false},
      {"map pass polygon count below the drawing pass's", "map.A.polys", 1, false},
      {"map pass polygon count above the drawing pass's", "map.A.polys", 3, false},
      {"map pass point count", "map.A.poly1.points", 1, false},
      {"map pass hole flag", "map.A.poly2.hole", 0, false},
      {"map pass child count of the document", "map.root.children", 1, false},
      {"map pass child count of a group", "map.A.children", 2, false},
      {"negative level count", "levels", -1, true},
      {"too many level names", "levels", 9, true},
      {"negative skipped polygon count", "draw.A.polys1", -1, true},
      {"negative polygon count", "draw.A.polys", -1, true},
      {"negative point count", "draw.A.poly1.points", -1, true},
      {"negative child count", "draw.root.children", -1, true},
  };
  const std::string path = dir.Path("damaged.mpc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w = SmallMapFile();
    if (std::string(c.place) == "map.A.name") {
      w.v[w.at.at(c.place) + 4] = 'Z';  // the name's one character
    } else {
      w.Put(c.place, c.value);
    }
    WriteBytes(path, w.v);
    for (int bLoadFloat = c.bDrawingPass ? 0 : 1; bLoadFloat <= 1; ++bLoadFloat) {
      CVUMAMap doc;
      try {
        doc.Build(CVUMAString(path), bLoadFloat, 0);
        ADD_FAILURE() << "no exception";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::generic);
      }
    }
  }
  EXPECT_TRUE(recorder.Boxes().empty());
}

// A file of nested groups, each the only child of the one above.
Bytes NestedFile(int depth) {
  Writer w;
  w.EmptyHeader();
  for (int level = 0; level <= depth; ++level) {
    w.Str(L"").I32(0).I32(0).I32(0).I32(0).F32(0).I32(0).Code({}).I32(0);
    w.I32(level < depth ? 1 : 0);
  }
  return w.v;
}

TEST_F(CompiledMapTest, NestingIsBounded) {
  struct Case {
    int depth;
    bool bAccepted;
  };
  const std::vector<Case> cases = {{64, true}, {65, false}, {200000, false}};
  const std::string path = dir.Path("nested.mpc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    WriteBytes(path, NestedFile(c.depth));
    CVUMAMap doc;
    if (c.bAccepted) {
      ASSERT_EQ(doc.Build(CVUMAString(path), 0, 0), 1);
      int n = 0;
      doc.Count(n);
      EXPECT_EQ(n, c.depth + 1);
      continue;
    }
    try {
      doc.Build(CVUMAString(path), 0, 0);
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::generic);
    }
  }
}

TEST_F(CompiledMapTest, CountsAndLengthsFromTheFileAllocateNothingAhead) {
  enum Kind { kEndOfFile, kOverflow };
  struct Case {
    const char* what;
    std::function<void(Writer&)> body;  // what follows the header
    Kind kind;
    // Bounds of the largest single allocation; the first case is the control that shows the
    // tracker sees the library's allocations.
    std::size_t minLargest;
    std::size_t maxLargest;
  };
  constexpr std::size_t kSmall = 64 * 1024;
  const auto record = [](Writer& w, std::int32_t polys) {
    w.Str(L"").I32(0).I32(0).I32(0).I32(0).F32(0).I32(polys).Code({}).I32(polys);
  };
  const std::vector<Case> cases = {
      {"name of 60000 characters that the bytes meet",
       [](Writer& w) {
         w.Raw({0xFF, 0xFE, 0xFF, 0xFF, 0x60, 0xEA});
         w.v.resize(w.v.size() + 120000, 'x');
       },
       kEndOfFile, 120000, 1024 * 1024},
      {"huge polygon count", [&](Writer& w) { record(w, 0x7FFFFFFF); }, kEndOfFile, 0, kSmall},
      {"huge point count",
       [&](Writer& w) {
         record(w, 1);
         w.I32(0x7FFFFFFF).I32(1).I32(2);
       },
       kEndOfFile, 0, kSmall},
      {"huge child count",
       [&](Writer& w) {
         record(w, 0);
         w.I32(0x7FFFFFFF);
       },
       kEndOfFile, 0, kSmall},
      {"wide name of 2^31-1 characters",
       [](Writer& w) {
         w.Raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).I32(0x7FFFFFFF).Raw({'a', 0});
       },
       kEndOfFile, 0, kSmall},
      {"single-byte name of 2^32-2 characters",
       [](Writer& w) {
         w.Raw({0xFF, 0xFF, 0xFF}).I32(-2).Raw({'a'});
       },
       kEndOfFile, 0, kSmall},
      {"wide name whose bytes overflow 32 bits",
       [](Writer& w) {
         w.Raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).I32(static_cast<std::int32_t>(0x80000000u));
       },
       kOverflow, 0, kSmall},
      {"name length in the 64-bit form",
       [](Writer& w) {
         w.Raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}).I32(-1).I32(0).I32(1);
       },
       kOverflow, 0, kSmall},
  };
  const std::string path = dir.Path("huge.mpc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w;
    w.EmptyHeader();
    c.body(w);
    WriteBytes(path, w.v);
    CVUMAMap doc;
    std::size_t largest = 0;
    try {
      AllocationTracker tracker;
      try {
        doc.Build(CVUMAString(path), 1, 0);
      } catch (...) {
        largest = tracker.Largest();
        throw;
      }
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(c.kind, kEndOfFile);
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    } catch (const COleException& e) {
      EXPECT_EQ(c.kind, kOverflow);
      EXPECT_EQ(e.m_sc, VUMA_E_ARITHMETIC_OVERFLOW);
    }
    EXPECT_GE(largest, c.minLargest);
    EXPECT_LT(largest, c.maxLargest);
  }
}

TEST_F(CompiledMapTest, SaveMpcWithoutMapCoordinatesTouchesNoFile) {
  const std::string path = dir.Path("keep.mpc");
  WriteBytes(path, Bytes{'k', 'e', 'e', 'p'});
  CVUMAMap doc;
  FillSmallMap(doc);
  EXPECT_EQ(doc.SaveMpc(CVUMAString(path)), 0);
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text,
            "Cannot save .MPC file; no floating point coordinates loaded.");
  EXPECT_EQ(recorder.Boxes()[0].type, MB_OK);
  EXPECT_EQ(ReadBytes(path), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"keep.mpc"});
}

TEST_F(CompiledMapTest, SaveMpcCannotCreate) {
  const std::string path = dir.Path("no/such/folder/map.mpc");
  FloatMap doc;
  EXPECT_EQ(doc.SaveMpc(CVUMAString(path)), 0);
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text, "Cannot create compiled map file " + path);
  EXPECT_EQ(recorder.Boxes()[0].type, MB_ICONEXCLAMATION);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(CompiledMapTest, SaveMpcWriteFailureKeepsTheEarlierFile) {
  // A map larger than the archive's buffer, so that writing fails in the middle too.
  FloatMap big;
  auto* unit = new CMapOb(L"Big", Code({1}));
  auto* ring = new CPolygon;
  for (int i = 0; i < 2000; ++i) {
    ring->AddPoint(i, -i);
    ring->AddPointF(static_cast<float>(i), static_cast<float>(i));
  }
  unit->AddPoly(ring);
  big.AddChild(unit);
  const std::string reference = dir.Path("reference.mpc");
  ASSERT_EQ(big.SaveMpc(CVUMAString(reference)), 1);
  const long long size = static_cast<long long>(ReadBytes(reference).size());
  ASSERT_GT(size, 3 * 4096);

  const std::string path = SaveSmallMap("target.mpc");
  const Bytes earlier = ReadBytes(path);
  const std::set<std::string> files = {"reference.mpc", "target.mpc"};
  std::set<std::string> filesWhileWarning;
  recorder.onBox = [&] { filesWhileWarning = dir.Entries(); };
  for (long long allowed : {0LL, 5000LL, size - 1}) {
    SCOPED_TRACE(allowed);
    recorder.Clear();
    {
      vumatest::FailingWrites failure(allowed);
      EXPECT_EQ(big.SaveMpc(CVUMAString(path)), 0);
    }
    EXPECT_EQ(ReadBytes(path), earlier);
    EXPECT_EQ(dir.Entries(), files);
    EXPECT_EQ(filesWhileWarning, files);  // the half-written file is gone before the warning
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text, "Cannot create compiled map file " + path);
    EXPECT_EQ(recorder.Boxes()[0].type, MB_ICONEXCLAMATION);
  }
}

TEST_F(CompiledMapTest, PathRule) {
  const Bytes compiled = ReadBytes(SaveSmallMap("source.mpc"));
  const std::string text =
      "[Map]\nMapName=Text\n[AreaLevels]\nName=Units\n[GeoUnit]\nName=U\nAreaStructure=1\n"
      "[Polygon]\n0 0\n1 0\n1 1\n";
  struct Case {
    const char* name;
    bool bCompiled;
  };
  const std::vector<Case> cases = {{"map.mpc", true},
                                   {"map.MPC", true},
                                   {"mapxmpc", true},
                                   {"map.mpc.bak", false},
                                   {"map.mpcx", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path(c.name);
    // Each file holds the kind of content its name calls for, so only the right reader
    // can load it.
    if (c.bCompiled) {
      WriteBytes(path, compiled);
    } else {
      WriteBytes(path, Bytes(text.begin(), text.end()));
    }
    CVUMAMap doc;
    ASSERT_EQ(doc.Build(CVUMAString(path), 1, 0), 1);
    EXPECT_EQ(doc.GetName(), c.bCompiled ? L"Land" : L"Text");
    EXPECT_EQ(doc.GetNumChildren(), c.bCompiled ? 2 : 1);
  }
}

}  // namespace
