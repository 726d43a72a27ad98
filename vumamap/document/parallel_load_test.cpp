// A map file loaded with worker threads gives what a load on the caller's thread alone gives:
// the same document to the last bit (and the same compiled map file from it), the same
// messages, progress positions and cancel.
// Generated maps, made large enough to be read ahead, have their lines roughened the ways
// the reader must take them: blank lines, every line end, tabs and spaces, keys, further
// tokens, signs, exponents, junk after a number, numbers beyond the float range, characters
// that are not ASCII, NULs, hole lines, and a damaged line in some.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/progress_recorder.h"
#include "tests/support/random_map.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::Random;
using vumatest::TempDir;

// A generated map with a few large units among its areas, so that its file is read ahead.
void FillLargeMap(CVUMAMap& map, Random& rng, bool bLongLat) {
  vumatest::MapShape shape;
  shape.maxDepth = 3;
  shape.maxChildren = 5;
  shape.maxPoints = 300;
  vumatest::FillRandomMap(map, rng, shape);
  map.SetLongLat(bLongLat ? 1 : 0);
  for (int u = 0; u < 3; ++u) {
    CAreaStruct code;
    code.SetCode(0, 90000 + u);
    auto* unit = new CMapOb(L"Large", code);
    for (int p = 0; p < 2; ++p) {
      auto* poly = new CPolygon;
      for (int i = 0; i < 12000; ++i)
        poly->AddPointF(vumatest::RandomCoordinate(rng, bLongLat ? 80.0 : 999.0, !bLongLat),
                        vumatest::RandomCoordinate(rng, bLongLat ? 80.0 : 999.0, !bLongLat));
      unit->AddPoly(poly);
    }
    map.InsertChildAt(unit, static_cast<int>(rng.Int(0, map.GetNumChildren())));
  }
}

// The map file's lines roughened; with bDamage one point line in the middle has one number.
std::string Roughen(const std::string& text, Random& rng, bool bDamage) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  const std::size_t damaged = bDamage ? lines.size() / 2 + rng.Int(0, 50) : lines.size();
  bool bInPolygon = false;
  std::string out;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const bool bPoint = !line.empty() && (line[0] == '-' || (line[0] >= '0' && line[0] <= '9'));
    if (!line.empty() && line[0] == '[') bInPolygon = line == "[Polygon]";
    if (bPoint) {
      const std::size_t blank = line.find(' ');
      std::string x = line.substr(0, blank);
      std::string y = line.substr(blank + 1);
      switch (rng.Int(0, 40)) {
        case 0: y += " 9 x"; break;                    // further tokens
        case 1: x = "  " + x; y = y + "  "; break;     // spaces around
        case 2: x = "\t" + x; break;                   // a tab before a number
        case 3: x = "+" + x; break;                    // a sign
        case 4: x += "e0"; y += "E+0"; break;          // exponents
        case 5: y += "abc"; break;                     // junk after the second number
        case 6: x += "_z"; break;                      // junk after the first
        case 7: x = "1e39"; y = "-1e39"; break;        // beyond the float range
        case 8: y += "\xC3\xA9"; break;                // not ASCII, in UTF-8
        case 9: y += "\xE9"; break;                    // not ASCII, in Windows-1252
        case 10: y += std::string(1, '\0') + "7"; break;  // a NUL ends the text
        case 11: x = "inf"; y = "-nan"; break;
        case 12: x += "   "; break;                    // several blanks between
        default: break;
      }
      line = x + " " + y;
      if (i == damaged) line = "7";
    }
    out += line;
    out += ends[rng.Int(0, 2)];
    if (bInPolygon && bPoint && rng.Chance(2)) out += rng.Chance(50) ? " \t \r\n" : "Hole=Yes\n";
  }
  return out;
}

struct Loaded {
  int result = 0;
  std::vector<Box> boxes;
  std::vector<int> positions;
  int cancelChecks = 0;
  std::unique_ptr<CVUMAMap> map = std::make_unique<CVUMAMap>();
};

Loaded Load(const std::string& path, const char* threads, int bProgress, int cancelAt) {
  const vumatest::EnvVarScope env("VUMAMAP_THREADS", threads);
  Loaded loaded;
  BoxRecorder boxes;
  vumatest::ProgressRecorder progress(cancelAt);
  loaded.result = loaded.map->Build(CString(path), 0, bProgress);
  loaded.boxes = boxes.Boxes();
  loaded.positions = progress.positions;
  loaded.cancelChecks = progress.cancelChecks;
  return loaded;
}

TEST(ParallelLoad, WorkerThreadsGiveTheSerialLoad) {
  constexpr unsigned kAll = vumatest::kMapPoints | vumatest::kDrawing | vumatest::kMapBounds;
  for (const std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    Random rng(seed);
    const bool bLongLat = seed % 2 == 0;
    CVUMAMap source;
    FillLargeMap(source, rng, bLongLat);
    TempDir dir;
    const std::string clean = dir.Path("clean.map");
    {
      BoxRecorder quiet;
      source.SaveMap(CVUMAString(clean), nullptr);
    }
    const bool bDamage = seed % 3 == 0;
    const std::string path = dir.Write("rough.map", Roughen(vumatest::ReadFile(clean), rng, bDamage));
    ASSERT_GT(vumatest::ReadFile(path).size(), 512u * 1024u);

    struct Variant {
      int bProgress;
      int cancelAt;
    };
    for (const Variant v : {Variant{0, 0}, Variant{1, 0},
                            Variant{1, static_cast<int>(rng.Int(2, 12000))}}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", progress " << v.bProgress
                                      << ", cancel at " << v.cancelAt);
      const Loaded serial = Load(path, "1", v.bProgress, v.cancelAt);
      for (const char* threads : {"2", "7"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        const Loaded parallel = Load(path, threads, v.bProgress, v.cancelAt);
        EXPECT_EQ(serial.result, parallel.result);
        EXPECT_EQ(serial.boxes, parallel.boxes);
        EXPECT_EQ(serial.positions, parallel.positions);
        EXPECT_EQ(serial.cancelChecks, parallel.cancelChecks);
        EXPECT_EQ("", vumatest::HeaderDifference(*serial.map, *parallel.map));
        EXPECT_EQ("", vumatest::TreeDifference(*serial.map, *parallel.map, kAll));
        // And the compiled map files they save, byte for byte.
        BoxRecorder quiet;
        ASSERT_EQ(1, serial.map->SaveMpc(CVUMAString(dir.Path("serial.mpc"))));
        ASSERT_EQ(1, parallel.map->SaveMpc(CVUMAString(dir.Path("parallel.mpc"))));
        EXPECT_EQ(vumatest::ReadFile(dir.Path("serial.mpc")),
                  vumatest::ReadFile(dir.Path("parallel.mpc")));
      }
      if (bDamage && v.cancelAt == 0) {
        EXPECT_EQ(0, serial.result);
      }
    }
  }
}

}  // namespace
