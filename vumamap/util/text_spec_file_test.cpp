#include "vumamap/util/text_spec_file.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

namespace {

using vumatest::ReadFile;
using vumatest::WriteFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class SpecFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    vuma::fault::FailWritesAfter(-1);
    vuma::fault::FailReadsAfter(-1);
  }

  // Opens a file holding `bytes` for reading.
  void OpenWith(CSpecFile& spec, const std::string& bytes) {
    const std::string path = m_dir.Path("in.txt");
    WriteFile(path, bytes);
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  }

  vumatest::TempDir m_dir;
};

struct Got {
  std::wstring command;
  std::wstring argument;
  int line;
};

std::vector<Got> AllLines(CSpecFile& spec, bool bSplit = true) {
  std::vector<Got> out;
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetLine(command, argument, bSplit) == 0)
    out.push_back({command.wstr(), argument.wstr(), spec.GetLineNumber()});
  return out;
}

TEST_F(SpecFileTest, BlankLinesSkippedAndCountedInLineNumbers) {
  CSpecFile spec(0);
  OpenWith(spec, "\n   \n[Map]\n\t \t\nName=usa\n\n\n1.5 2.5\n");
  CVUMAString command;
  CVUMAString argument;
  EXPECT_EQ(0, spec.GetEndState());
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"[Map]", command.wstr());
  EXPECT_EQ(L"", argument.wstr());
  EXPECT_EQ(3, spec.GetLineNumber());
  EXPECT_EQ(0, spec.GetEndState());
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"Name", command.wstr());
  EXPECT_EQ(L"usa", argument.wstr());
  EXPECT_EQ(5, spec.GetLineNumber());
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"1.5 2.5", command.wstr());
  EXPECT_EQ(8, spec.GetLineNumber());
  EXPECT_EQ(0, spec.GetEndState());
  EXPECT_NE(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(2, spec.GetEndState());
  EXPECT_EQ(8, spec.GetLineNumber());
  EXPECT_NE(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(2, spec.GetEndState());
}

TEST_F(SpecFileTest, EmptyAndBlankFilesHaveNoLine) {
  for (const char* bytes : {"", "\n\n", "  \r\n\t\r", "\xEF\xBB\xBF", "\xEF\xBB\xBF  \n"}) {
    CSpecFile spec;
    OpenWith(spec, bytes);
    CVUMAString command(L"old");
    CVUMAString argument(L"old");
    EXPECT_NE(0, spec.GetLine(command, argument, true));
    EXPECT_EQ(2, spec.GetEndState());
    EXPECT_TRUE(command.IsEmpty());
    EXPECT_TRUE(argument.IsEmpty());
  }
}

TEST_F(SpecFileTest, SplitAtTheFirstEquals) {
  CSpecFile spec;
  OpenWith(spec,
           "  Name  =  Ohio  \n"
           "\tAreaStructure\t=1 2 3\n"
           "Key=a=b\n"
           "Empty=\n"
           "=x\n"
           "lower=case\n");
  const std::vector<Got> lines = AllLines(spec);
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ(L"Name", lines[0].command);
  EXPECT_EQ(L"  Ohio  ", lines[0].argument);  // the value as written
  EXPECT_EQ(L"AreaStructure", lines[1].command);
  EXPECT_EQ(L"1 2 3", lines[1].argument);
  EXPECT_EQ(L"Key", lines[2].command);
  EXPECT_EQ(L"a=b", lines[2].argument);
  EXPECT_EQ(L"Empty", lines[3].command);
  EXPECT_EQ(L"", lines[3].argument);
  EXPECT_EQ(L"", lines[4].command);
  EXPECT_EQ(L"x", lines[4].argument);
  EXPECT_EQ(L"lower", lines[5].command);
}

TEST_F(SpecFileTest, LinesWithoutEqualsComeWhole) {
  CSpecFile spec;
  OpenWith(spec,
           "   [Polygon]   \n"
           "  1.5 2.5 9  \n"
           "1\t2\t  Ohio\t1,234.50\t\n"
           " \t1\t2\t \n");
  const std::vector<Got> lines = AllLines(spec);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(L"[Polygon]", lines[0].command);
  EXPECT_EQ(L"1.5 2.5 9", lines[1].command);
  // Tabs stay: the empty last field survives.
  EXPECT_EQ(L"1\t2\t  Ohio\t1,234.50\t", lines[2].command);
  EXPECT_EQ(L"\t1\t2\t", lines[3].command);
  for (const Got& g : lines) EXPECT_EQ(L"", g.argument);
}

TEST_F(SpecFileTest, NoSplitAndWholeLine) {
  CSpecFile spec;
  OpenWith(spec, "  1\t2\tA=B\t5  \nName = x \n");
  CVUMAString command;
  CVUMAString argument(L"stale");
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"1\t2\tA", command.wstr());
  EXPECT_EQ(L"B\t5  ", argument.wstr());
  // The whole line is still there for a data line whose area name holds '='.
  EXPECT_EQ(L"1\t2\tA=B\t5", spec.GetWholeLine().wstr());
  ASSERT_EQ(0, spec.GetLine(command, argument, false));
  EXPECT_EQ(L"Name = x", command.wstr());
  EXPECT_EQ(L"", argument.wstr());
  EXPECT_EQ(L"Name = x", spec.GetWholeLine().wstr());
}

// The undecoded command is the bytes of what GetLine gives as the command; the whole line,
// the line number and the position are those of GetLine, and the line can be given back.
TEST_F(SpecFileTest, CommandBytesAreThoseOfTheCommand) {
  CSpecFile spec;
  OpenWith(spec,
           "  Name  =  Ohio  \n"
           "\tAreaStructure\t=1 2 3\n"
           "=x\n"
           "   [Polygon]   \r\n"
           "  1.5 2.5 9  \n"
           " \t1\t2\t \n"
           "Z\xC3\xBCrich=\xE2\x82\xAC\n"
           "\n"
           " 1\xFC 2 \n");
  struct Expected {
    std::string command;  // the bytes
    std::wstring text;    // the command GetLine gives
    std::wstring whole;
    int line;
    ULONGLONG position;
  };
  const std::vector<Expected> expected = {
      {"Name", L"Name", L"Name  =  Ohio", 1, 18},
      {"AreaStructure", L"AreaStructure", L"\tAreaStructure\t=1 2 3", 2, 40},
      {"", L"", L"=x", 3, 43},
      {"[Polygon]", L"[Polygon]", L"[Polygon]", 4, 60},
      {"1.5 2.5 9", L"1.5 2.5 9", L"1.5 2.5 9", 5, 74},
      {"\t1\t2\t", L"\t1\t2\t", L"\t1\t2\t", 6, 82},
      {"Z\xC3\xBCrich", L"Z\u00FCrich", L"Z\u00FCrich=\u20AC", 7, 94},
      {"1\xFC 2", L"1\u00FC 2", L"1\u00FC 2", 9, 102},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.line);
    const char* first = nullptr;
    const char* last = nullptr;
    ASSERT_EQ(0, spec.GetCommandBytes(first, last));
    EXPECT_EQ(e.command, std::string(first, last));
    EXPECT_EQ(e.line, spec.GetLineNumber());
    EXPECT_EQ(e.position, spec.GetPosition());
    EXPECT_EQ(0, spec.GetEndState());
    EXPECT_EQ(e.whole, spec.GetWholeLine().wstr());
    spec.UngetLine();
    CVUMAString command;
    CVUMAString argument;
    ASSERT_EQ(0, spec.GetLine(command, argument, true));
    EXPECT_EQ(e.line, spec.GetLineNumber());
    EXPECT_EQ(e.text, command.wstr());
  }
  const char* first = "x";
  const char* last = "x";
  EXPECT_NE(0, spec.GetCommandBytes(first, last));
  EXPECT_EQ(nullptr, first);
  EXPECT_EQ(nullptr, last);
  EXPECT_EQ(2, spec.GetEndState());
}

// A file several times the size of one read: lines of every length (one longer than a
// read), blank ones, all three line ends (a CR LF pair split between two reads), taken with
// GetLine and GetCommandBytes in turn, some given back and taken again, a section skipped,
// and the last line given back after the blank lines that end the file.
TEST_F(SpecFileTest, LinesOfALargeFileComeAsWritten) {
  std::mt19937 random(18);
  struct Line {
    std::string text;  // no blank at either end, no '='
    int number;
    std::size_t next;  // offset just past its line end
  };
  std::vector<Line> lines;
  std::string bytes;
  int number = 0;
  const auto add = [&](std::string text, const char* end) {
    bytes += text;
    bytes += end;
    ++number;
    if (!text.empty()) lines.push_back({std::move(text), number, bytes.size()});
  };
  const char* const ends[] = {"\n", "\r\n", "\r"};
  while (bytes.size() < (std::size_t{1} << 20) - 100) {
    std::string text(1 + random() % 60, 'a');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    // An empty line ends in CR LF: after a line ended by CR, a lone LF would join it.
    if (random() % 9 == 0)
      add(std::string(), "\r\n");
    else
      add(text, ends[random() % 3]);
  }
  // A CR LF pair whose CR is the last byte of the first megabyte.
  add(std::string((std::size_t{1} << 20) - 1 - bytes.size(), 'q'), "\r\n");
  add(std::string(2500000, 'L'), "\n");
  add("[Skipped]", "\n");
  const std::size_t firstSkipped = lines.size();
  for (int i = 0; i < 20000; ++i) add("skipped" + std::to_string(i), ends[i % 3]);
  const std::size_t lastSkipped = lines.size();
  add("[Next]", "\r\n");
  for (int i = 0; i < 60000; ++i) add(std::to_string(i * 7919) + "x", ends[random() % 3]);
  add("end", "\n");
  // Blank lines past a whole read: at the end, the last line can still be given back.
  bytes += std::string(1500000, ' ') + "\n\n";

  CSpecFile spec;
  OpenWith(spec, bytes);
  EXPECT_EQ(bytes.size(), spec.GetLength());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == firstSkipped + 1) {
      spec.SkipSection();
      i = lastSkipped;
    }
    const Line& e = lines[i];
    for (int again = 0; again < (i % 97 == 0 ? 2 : 1); ++again) {
      std::string got;
      if (i % 2 == 0) {
        const char* first = nullptr;
        const char* last = nullptr;
        ASSERT_EQ(0, spec.GetCommandBytes(first, last)) << "line " << e.number;
        got.assign(first, last);
      } else {
        CVUMAString command;
        CVUMAString argument;
        ASSERT_EQ(0, spec.GetLine(command, argument, true)) << "line " << e.number;
        got = command.ToUtf8();
      }
      ASSERT_EQ(e.text.size(), got.size()) << "line " << e.number;
      ASSERT_EQ(e.text, got) << "line " << e.number;
      ASSERT_EQ(e.number, spec.GetLineNumber());
      ASSERT_EQ(e.next, spec.GetPosition()) << "line " << e.number;
      if (again == 0 && i % 97 == 0) spec.UngetLine();
    }
  }
  CVUMAString command;
  CVUMAString argument;
  EXPECT_NE(0, spec.GetLine(command, argument, true));
  EXPECT_FALSE(spec.HasReadError());
  spec.UngetLine();
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"end", command.wstr());
  EXPECT_EQ(lines.back().number, spec.GetLineNumber());
}

// A read that fails after the file was opened ends the lines there and is reported; one that
// fails at once fails the open.
TEST_F(SpecFileTest, ReadErrorEndsTheLinesAndIsReported) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += std::to_string(i) + " 1.5\n";
  const std::string path = m_dir.Path("in.txt");
  WriteFile(path, bytes);
  CSpecFile spec;
  vuma::fault::FailReadsAfter(static_cast<long long>(bytes.size() / 2));
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  CVUMAString command;
  CVUMAString argument;
  int n = 0;
  while (spec.GetLine(command, argument, true) == 0) ++n;
  EXPECT_TRUE(spec.HasReadError());
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 300000);
  EXPECT_EQ(2, spec.GetEndState());

  vuma::fault::FailReadsAfter(0);
  CSpecFile other;
  EXPECT_FALSE(other.Open(CString(path), CSpecFile::modeRead));
  vuma::fault::FailReadsAfter(-1);
  ASSERT_TRUE(other.Open(CString(path), CSpecFile::modeRead));
  EXPECT_FALSE(other.HasReadError());
}

TEST_F(SpecFileTest, Encodings) {
  CSpecFile spec;
  OpenWith(spec,
           "\xEF\xBB\xBF[Map]\n"
           "Name=Z\xC3\xBCrich \xE2\x82\xAC\n"  // UTF-8
           "Name=Z\xFCrich \x80\n"               // Windows-1252
           "Name=\xF0\x9F\x97\xBA\n"             // UTF-8 beyond the BMP
           "Name=\xC3\x28\n");                   // invalid UTF-8: Windows-1252
  const std::vector<Got> lines = AllLines(spec);
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ(L"[Map]", lines[0].command);  // the byte-order mark is skipped
  EXPECT_EQ(1, lines[0].line);
  EXPECT_EQ(L"Z\u00FCrich \u20AC", lines[1].argument);
  EXPECT_EQ(L"Z\u00FCrich \u20AC", lines[2].argument);
  EXPECT_EQ(std::wstring(1, static_cast<wchar_t>(0x1F5FA)), lines[3].argument);
  EXPECT_EQ(L"\u00C3(", lines[4].argument);
}

TEST_F(SpecFileTest, TheWholeLineDecidesItsEncodingForKeyValueAndWholeText) {
  CSpecFile spec;
  // Valid UTF-8 before the '=', a lone Windows-1252 byte after it: the line is Windows-1252.
  OpenWith(spec, "Z\xC3\xBC=\x80 \nK\xC3\xBC=\xE2\x82\xAC\n");
  CVUMAString command;
  CVUMAString argument;
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"Z\u00C3\u00BC", command.wstr());
  EXPECT_EQ(L"\u20AC ", argument.wstr());
  EXPECT_EQ(L"Z\u00C3\u00BC=\u20AC", spec.GetWholeLine().wstr());
  ASSERT_EQ(0, spec.GetLine(command, argument, true));
  EXPECT_EQ(L"K\u00FC", command.wstr());
  EXPECT_EQ(L"\u20AC", argument.wstr());
  EXPECT_EQ(L"K\u00FC=\u20AC", spec.GetWholeLine().wstr());
  // Taken back, the line gives the same text again.
  spec.UngetLine();
  EXPECT_EQ(L"K\u00FC=\u20AC", spec.GetWholeLine().wstr());
}

TEST_F(SpecFileTest, LineEnds) {
  CSpecFile spec;
  OpenWith(spec, "a\nb\r\nc\rd\r\re\n\rf");
  const std::vector<Got> lines = AllLines(spec);
  ASSERT_EQ(6u, lines.size());
  const wchar_t* texts[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
  const int numbers[] = {1, 2, 3, 4, 6, 8};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(texts[i], lines[i].command);
    EXPECT_EQ(numbers[i], lines[i].line) << i;
  }
}

TEST_F(SpecFileTest, PositionAndLength) {
  CSpecFile spec;
  OpenWith(spec, "\xEF\xBB\xBF" "ab\r\n\ncd\ne");
  EXPECT_EQ(12u, spec.GetLength());
  EXPECT_EQ(0u, spec.GetPosition());
  CVUMAString c;
  CVUMAString a;
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(7u, spec.GetPosition());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"cd", c.wstr());
  EXPECT_EQ(11u, spec.GetPosition());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(12u, spec.GetPosition());
  EXPECT_NE(0, spec.GetLine(c, a));
  EXPECT_EQ(12u, spec.GetPosition());
}

TEST_F(SpecFileTest, UngetLine) {
  CSpecFile spec;
  OpenWith(spec, "[Polygon]\n\n1 2\n\n[GeoUnit]\n");
  CVUMAString c;
  CVUMAString a;
  spec.UngetLine();  // nothing delivered yet: nothing to give back
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[Polygon]", c.wstr());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"1 2", c.wstr());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[GeoUnit]", c.wstr());
  EXPECT_EQ(5, spec.GetLineNumber());
  const ULONGLONG pos = spec.GetPosition();
  spec.UngetLine();
  spec.UngetLine();  // twice is like once
  EXPECT_EQ(5, spec.GetLineNumber());
  EXPECT_EQ(0, spec.GetEndState());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[GeoUnit]", c.wstr());
  EXPECT_EQ(5, spec.GetLineNumber());
  EXPECT_EQ(pos, spec.GetPosition());
  // At the end: the last line can still be given back.
  EXPECT_NE(0, spec.GetLine(c, a));
  EXPECT_EQ(2, spec.GetEndState());
  spec.UngetLine();
  EXPECT_EQ(0, spec.GetEndState());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[GeoUnit]", c.wstr());
  EXPECT_EQ(5, spec.GetLineNumber());
  EXPECT_NE(0, spec.GetLine(c, a));
}

TEST_F(SpecFileTest, UngetLineOfAKeyLine) {
  CSpecFile spec;
  OpenWith(spec, "Name= Ohio \n");
  CVUMAString c;
  CVUMAString a;
  ASSERT_EQ(0, spec.GetLine(c, a));
  spec.UngetLine();
  CVUMAString c2;
  CVUMAString a2;
  ASSERT_EQ(0, spec.GetLine(c2, a2, false));  // delivered again, split as now asked
  EXPECT_EQ(L"Name= Ohio", c2.wstr());
  spec.UngetLine();
  ASSERT_EQ(0, spec.GetLine(c2, a2, true));
  EXPECT_EQ(L"Name", c2.wstr());
  EXPECT_EQ(L" Ohio ", a2.wstr());
}

TEST_F(SpecFileTest, SkipSection) {
  CSpecFile spec;
  OpenWith(spec, "[Bad]\nx=1\n  y\n\n   [Next]\nName=n\n[Last]\nz\n");
  CVUMAString c;
  CVUMAString a;
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[Bad]", c.wstr());
  spec.SkipSection();
  EXPECT_EQ(0, spec.GetEndState());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[Next]", c.wstr());
  EXPECT_EQ(5, spec.GetLineNumber());
  // Skipping at a heading passes over that section's lines up to the next heading.
  spec.SkipSection();
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[Last]", c.wstr());
  EXPECT_EQ(7, spec.GetLineNumber());
  // No heading left: the end is reached.
  spec.SkipSection();
  EXPECT_EQ(2, spec.GetEndState());
  EXPECT_NE(0, spec.GetLine(c, a));
  EXPECT_EQ(2, spec.GetEndState());
}

TEST_F(SpecFileTest, SkipSectionRightAfterOpen) {
  CSpecFile spec;
  OpenWith(spec, "junk\n[Data]\n");
  spec.SkipSection();
  CVUMAString c;
  CVUMAString a;
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"[Data]", c.wstr());
  EXPECT_EQ(2, spec.GetLineNumber());
}

TEST_F(SpecFileTest, OpenFailures) {
  CSpecFile spec;
  EXPECT_FALSE(spec.Open(CString(m_dir.Path("missing.txt")), CSpecFile::modeRead));
  EXPECT_FALSE(spec.IsOpen());
  EXPECT_FALSE(spec.Open(CString(m_dir.Dir()), CSpecFile::modeRead));
  EXPECT_FALSE(spec.Open(CString(m_dir.Path("no/such/folder.txt")), CSpecFile::modeWrite));
  EXPECT_FALSE(spec.Open(CString(m_dir.Dir()), CSpecFile::modeWrite));
  EXPECT_FALSE(spec.Open(CString(m_dir.Path("x.txt")), 7));
  CVUMAString c;
  CVUMAString a;
  EXPECT_NE(0, spec.GetLine(c, a));
  EXPECT_EQ(2, spec.GetEndState());
  EXPECT_TRUE(spec.Close());
}

TEST_F(SpecFileTest, ReopenStartsAfresh) {
  CSpecFile spec;
  OpenWith(spec, "\n\nfirst\n");
  CVUMAString c;
  CVUMAString a;
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(3, spec.GetLineNumber());
  const std::string other = m_dir.Path("other.txt");
  WriteFile(other, "second\n");
  ASSERT_TRUE(spec.Open(CString(other), CSpecFile::modeRead));
  EXPECT_EQ(0, spec.GetLineNumber());
  ASSERT_EQ(0, spec.GetLine(c, a));
  EXPECT_EQ(L"second", c.wstr());
  EXPECT_EQ(1, spec.GetLineNumber());
  EXPECT_TRUE(spec.Close());
  EXPECT_FALSE(spec.IsOpen());
}

TEST_F(SpecFileTest, WritesUtf8WithLf) {
  const std::string path = m_dir.Path("out.txt");
  CSpecFile spec(0);
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
  EXPECT_TRUE(spec.IsOpen());
  spec.PutLine(L"");
  spec.PutLine(L"[GeoUnit]");
  spec.PutLine(L"Name", L"Z\u00FCrich");
  spec.PutLine(L"AreaStructure", L"37 1");
  spec.PutLine(L"AreaLevels", 2);
  spec.PutLine(L"Negative", -5);
  spec.PutLine(L"1\t-99999999\tA\t1,234.50");
  EXPECT_EQ(91u, spec.GetPosition());
  EXPECT_FALSE(spec.HasWriteError());
  EXPECT_TRUE(spec.Close());
  EXPECT_FALSE(spec.IsOpen());
  EXPECT_EQ(std::string("\n[GeoUnit]\nName=Z\xC3\xBCrich\nAreaStructure=37 1\nAreaLevels=2\n"
                        "Negative=-5\n1\t-99999999\tA\t1,234.50\n"),
            ReadFile(path));
}

TEST_F(SpecFileTest, WrittenKeyLinesReadBackUnchanged) {
  const std::string path = m_dir.Path("round.txt");
  const std::vector<std::pair<std::wstring, std::wstring>> pairs = {
      {L"Name", L"  Ohio  "}, {L"MapLabel", L"~"}, {L"NoValue", L""},
      {L"Title", L"a = b"},   {L"Uni", L"\u0417\u0435\u043C\u043B\u044F \U0001F5FA"}};
  {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    for (const auto& [k, v] : pairs) spec.PutLine(CString(k), CString(v));
    spec.PutLine(L"Count", 2147483647);
    EXPECT_TRUE(spec.Close());
  }
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  const std::vector<Got> lines = AllLines(spec);
  ASSERT_EQ(pairs.size() + 1, lines.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].first, lines[i].command);
    EXPECT_EQ(pairs[i].second, lines[i].argument);
  }
  EXPECT_EQ(L"2147483647", lines.back().argument);
}

TEST_F(SpecFileTest, TargetReplacedOnlyAtClose) {
  const std::string path = m_dir.Path("target.txt");
  WriteFile(path, "old\n");
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
  spec.PutLine(L"new");
  EXPECT_EQ("old\n", ReadFile(path));
  EXPECT_TRUE(spec.Close());
  EXPECT_EQ("new\n", ReadFile(path));
  EXPECT_EQ(std::set<std::string>{"target.txt"}, m_dir.Entries());
}

TEST_F(SpecFileTest, DestructorCommits) {
  const std::string path = m_dir.Path("kept.txt");
  {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    spec.PutLine(L"kept");
  }
  EXPECT_EQ("kept\n", ReadFile(path));
}

TEST_F(SpecFileTest, DestructorDuringAnExceptionDiscards) {
  const std::string path = m_dir.Path("target.txt");
  WriteFile(path, "old\n");
  try {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    spec.PutLine(L"half");
    throw std::runtime_error("failure while writing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ("old\n", ReadFile(path));
  EXPECT_EQ(std::set<std::string>{"target.txt"}, m_dir.Entries());
}

TEST_F(SpecFileTest, OpenedDuringAnExceptionStillCommits) {
  // A file opened while an exception unwinds (in a destructor) is kept when it is closed in
  // that same state.
  const std::string path = m_dir.Path("cleanup.txt");
  struct Writer {
    std::string path;
    ~Writer() {
      CSpecFile spec;
      if (spec.Open(CString(path), CSpecFile::modeWrite)) spec.PutLine(L"written in unwind");
    }
  };
  try {
    Writer w{path};
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ("written in unwind\n", ReadFile(path));
}

TEST_F(SpecFileTest, WriteFailureLeavesTheTarget) {
  const std::string path = m_dir.Path("target.txt");
  WriteFile(path, "old\n");
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
  vuma::fault::FailWritesAfter(10);
  spec.PutLine(L"0123456789abcdef");
  EXPECT_FALSE(spec.Close());
  EXPECT_TRUE(spec.HasWriteError());
  vuma::fault::FailWritesAfter(-1);
  EXPECT_EQ("old\n", ReadFile(path));
  EXPECT_EQ(std::set<std::string>{"target.txt"}, m_dir.Entries());
}

TEST_F(SpecFileTest, WriteFailureInALongFileIsLatched) {
  const std::string path = m_dir.Path("big.txt");
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
  vuma::fault::FailWritesAfter(100000);
  const CString line(L"1234.5678 9876.5432 some more text on the line");
  int i = 0;
  for (; i < 20000 && !spec.HasWriteError(); ++i) spec.PutLine(line);  // never throws
  EXPECT_TRUE(spec.HasWriteError());
  EXPECT_LT(i, 20000);
  for (int k = 0; k < 100; ++k) spec.PutLine(line);
  vuma::fault::FailWritesAfter(-1);
  EXPECT_FALSE(spec.Close());
  EXPECT_EQ("<missing>", ReadFile(path));
  EXPECT_TRUE(m_dir.Entries().empty());
}

TEST_F(SpecFileTest, FailedCommitGivesFalse) {
  const std::string folder = m_dir.Path("gone");
  ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(folder + "/target.txt"), CSpecFile::modeWrite));
  spec.PutLine(L"text");
  const std::string cmd = "rm -rf '" + folder + "'";
  ASSERT_EQ(0, system(cmd.c_str()));
  EXPECT_FALSE(spec.Close());
  EXPECT_TRUE(spec.HasWriteError());
}

TEST_F(SpecFileTest, PutLineOnAFileNotWritten) {
  CSpecFile spec;
  spec.PutLine(L"nowhere");
  EXPECT_TRUE(spec.HasWriteError());
  OpenWith(spec, "x\n");
  EXPECT_FALSE(spec.HasWriteError());
  spec.PutLine(L"nowhere");
  EXPECT_TRUE(spec.HasWriteError());
  EXPECT_TRUE(spec.Close());
  EXPECT_EQ("x\n", ReadFile(m_dir.Path("in.txt")));
}

TEST_F(SpecFileTest, MillionPointFileReadsFast) {
  const std::string path = m_dir.Path("big.map");
  const int kPoints = 1000000;
  {
    CSpecFile spec;
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeWrite));
    spec.PutLine(L"[Polygon]");
    for (int i = 0; i < kPoints; ++i) spec.PutLine(L"-123.4567 45.6789");
    ASSERT_TRUE(spec.Close());
  }
  const auto start = std::chrono::steady_clock::now();
  CSpecFile spec;
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  CVUMAString c;
  CVUMAString a;
  int n = 0;
  while (spec.GetLine(c, a) == 0) ++n;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(kPoints + 1, n);
  EXPECT_EQ(kPoints + 1, spec.GetLineNumber());
  EXPECT_EQ(spec.GetLength(), spec.GetPosition());
  RecordProperty("read_seconds", std::to_string(seconds));
  std::printf("read %d lines (%llu bytes) in %.3f s\n", n,
              static_cast<unsigned long long>(spec.GetLength()), seconds);
  if (!kSanitized) {
    EXPECT_LT(seconds, 1.0);
  }
}

}  // namespace
