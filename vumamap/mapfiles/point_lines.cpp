// Point lines: one read from its command bytes, and many read ahead on a team of threads.
#include "vumamap/mapfiles/internal/point_lines.h"

#include <cmath>
#include <limits>

#include "vumamap/util/numbers.h"
#include "vumamap/util/text_spec_file.h"

namespace vuma::mapfiles {

namespace {

// Bytes of window that make reading ahead worth a round of the team.
constexpr std::size_t kMinAhead = 64 * 1024;

// Rounds a double to float as IEEE does, also for values beyond the float range, where a
// plain conversion would be undefined: they become the largest float or an infinity.
float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and 2^128: from here on IEEE rounds to infinity.
  constexpr double kOverflow = 340282356779733661637539395458142568448.0;
  if (std::isnan(value) || std::fabs(value) <= kMax) return static_cast<float>(value);
  const float limit = std::fabs(value) >= kOverflow ? std::numeric_limits<float>::infinity()
                                                    : std::numeric_limits<float>::max();
  return value < 0 ? -limit : limit;
}

// The first two tokens of a point line's command bytes, as strtoken with the delimiter ' '
// takes them from the decoded text: runs of characters other than blanks, ended by a blank,
// the end or a NUL (which ends the text). False when there are fewer than two.
bool PointTokens(const char* first, const char* last, const char* tokens[4]) {
  const char* p = first;
  for (int t = 0; t < 2; ++t) {
    while (p < last && *p == ' ') ++p;
    tokens[2 * t] = p;
    while (p < last && *p != ' ' && *p != '\0') ++p;
    tokens[2 * t + 1] = p;
    if (tokens[2 * t] == p) return false;
    if (p < last && *p == '\0') last = p;
  }
  return true;
}

bool IsPlainNumberStart(char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'; }

// The two numbers of a point line, read as atod reads the first two tokens that strtoken
// gives of the decoded text; false when there are fewer than two tokens. When both start like
// a number and the first ends where its number ends, each is read in one pass (what follows
// the second number cannot change it).
bool ReadNumbers(const char* first, const char* last, double& x, double& y) {
  const char* p = first;
  while (p < last && *p == ' ') ++p;
  if (p < last && IsPlainNumberStart(*p)) {
    const char* end = nullptr;
    const double vx = atod(p, last, &end);
    if (end > p && end < last && *end == ' ') {
      p = end;
      while (p < last && *p == ' ') ++p;
      if (p < last && IsPlainNumberStart(*p)) {
        y = atod(p, last);
        x = vx;
        return true;
      }
    }
  }
  const char* tokens[4];
  if (!PointTokens(first, last, tokens)) return false;
  x = atod(tokens[0], tokens[1]);
  y = atod(tokens[2], tokens[3]);
  return true;
}

// Whether a line starts at p: right after a line end, and not between the CR and LF of one.
bool IsLineStart(const char* p) { return p[-1] == '\n' || (p[-1] == '\r' && *p != '\n'); }

// Past the line end at e (a CR LF counts as one).
const char* AfterLineEnd(const char* e, const char* end) {
  return e + (*e == '\r' && e + 1 < end && e[1] == '\n' ? 2 : 1);
}

}  // namespace

PointLine ReadPointLine(const char* first, const char* last) {
  PointLine point;
  double x = 0.0;
  double y = 0.0;
  if (!ReadNumbers(first, last, x, y)) return point;
  point.ok = true;
  point.x = NarrowToFloat(x);
  point.y = NarrowToFloat(y);
  return point;
}

PointLineCache::PointLineCache(CSpecFile& spec, int nThreads) : m_spec(spec), m_team(nThreads) {}

AheadRun PointLineCache::Run() {
  AheadRun run;
  const std::uint64_t begin = m_spec.GetLineOffset();
  bool bFound = Find(begin);
  if (!bFound && (begin < m_from || begin >= m_to) && ReadAhead()) bFound = Find(begin);
  if (!bFound) return run;
  const Piece& piece = m_pieces[m_piece];
  std::size_t j = m_line;
  while (j < piece.lines.size() && piece.lines[j].kind == AheadLine::kPoint) ++j;
  run.lines = piece.lines.data() + m_line;
  run.n = j - m_line;
  run.offset = m_from;
  run.numberBase = piece.numberBase;
  return run;
}

bool PointLineCache::Find(std::uint64_t begin) {
  if (begin < m_from || begin >= m_to) return false;
  const std::uint64_t at = begin - m_from;
  // The reader asks in file order: the search goes on from the last answer.
  while (m_piece < m_nPieces) {
    const std::vector<AheadLine>& lines = m_pieces[m_piece].lines;
    if (m_line < lines.size() && lines[m_line].begin > at) return false;
    while (m_line < lines.size() && lines[m_line].begin < at) ++m_line;
    if (m_line < lines.size()) return lines[m_line].begin == at;
    ++m_piece;
    m_line = 0;
  }
  return false;
}

bool PointLineCache::ReadAhead() {
  const char* first = nullptr;
  const char* last = nullptr;
  ULONGLONG offset = 0;
  int number = 0;
  m_spec.GetBytesAhead(first, last, offset, number);
  m_nPieces = 0;
  m_piece = 0;
  m_line = 0;
  m_from = m_to = offset;
  // Offsets in a batch take 32 bits.
  if (first == nullptr || static_cast<std::size_t>(last - first) < kMinAhead ||
      static_cast<std::uint64_t>(last - first) > UINT32_MAX)
    return false;

  // Pieces that start at line starts.
  const std::size_t nWanted = 4 * static_cast<std::size_t>(m_team.Size());
  const std::size_t size = static_cast<std::size_t>(last - first);
  std::vector<const char*> starts{first};
  for (std::size_t k = 1; k < nWanted; ++k) {
    const char* q = first + size * k / nWanted;
    if (q <= starts.back()) continue;
    if (!IsLineStart(q)) {
      const char* e = CSpecFile::FindLineEnd(q, last);
      q = e == last ? last : AfterLineEnd(e, last);
    }
    if (q > starts.back() && q < last) starts.push_back(q);
  }
  starts.push_back(last);
  const std::size_t nPieces = starts.size() - 1;
  if (m_pieces.size() < nPieces) m_pieces.resize(nPieces);
  // Per piece: where it stopped and how many lines it passed, blank ones included.
  std::vector<const char*> stops(nPieces, nullptr);
  std::vector<int> counts(nPieces, 0);
  m_team.Run(nPieces, [&](std::size_t k) {
    // Filled apart from the other pieces' lists, whose ends share cache lines with this one's.
    std::vector<AheadLine> lines = std::move(m_pieces[k].lines);
    lines.clear();
    const char* p = starts[k];
    const char* const stop = starts[k + 1];
    int n = 0;
    while (p < stop) {
      const char* e = CSpecFile::FindLineEnd(p, last);
      // The last line of the window may go on past it (a CR as its last byte may be the first
      // half of a CR LF): it waits for the next batch.
      if (e == last || (*e == '\r' && e + 1 == last)) break;
      const char* next = AfterLineEnd(e, last);
      const char* b = p;
      while (b < e && (*b == ' ' || *b == '\t')) ++b;
      if (b < e) {  // blank lines are never delivered
        const char* cmdFirst = nullptr;
        const char* cmdLast = nullptr;
        CSpecFile::SplitCommand(p, e, cmdFirst, cmdLast);
        const char lead = cmdFirst < cmdLast ? *cmdFirst : '\0';
        AheadLine line{static_cast<std::uint32_t>(p - first),
                       static_cast<std::uint32_t>(e - first),
                       static_cast<std::uint8_t>(next - e),
                       AheadLine::kOther,
                       n,
                       0.0f,
                       0.0f};
        if (lead != '[' && lead != 'H') {
          const PointLine point = ReadPointLine(cmdFirst, cmdLast);
          line.kind = point.ok ? AheadLine::kPoint : AheadLine::kBadPoint;
          line.x = point.x;
          line.y = point.y;
        }
        lines.push_back(line);
      }
      ++n;
      p = next;
    }
    m_pieces[k].lines = std::move(lines);
    stops[k] = p;
    counts[k] = n;
  });
  // The pieces in order with their first line numbers, up to the first that stopped short.
  int base = number;
  for (std::size_t k = 0; k < nPieces; ++k) {
    m_pieces[k].numberBase = base;
    base += counts[k];
    m_nPieces = k + 1;
    m_to = offset + static_cast<std::uint64_t>(stops[k] - first);
    if (stops[k] < starts[k + 1]) break;
  }
  return true;
}

}  // namespace vuma::mapfiles
