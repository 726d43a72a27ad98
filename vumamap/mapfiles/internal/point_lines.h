// The point lines of a "[Polygon]" section: how one is read from its command bytes, and the
// lines of the file read ahead of the map reader on worker threads, so that the reader, which
// goes on in file order on the caller's thread (messages, progress and cancel as ever), takes
// whole runs of points already parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vumamap/platform/worker_team.h"

class CSpecFile;

namespace vuma::mapfiles {

// The point of a point line: ok is false for a line of fewer than two tokens (bad
// coordinates). The numbers are the first two tokens at blanks (up to a NUL) read with atod
// and rounded to float as IEEE rounds, beyond the float range too.
struct PointLine {
  bool ok = false;
  float x = 0.0f;
  float y = 0.0f;
};

PointLine ReadPointLine(const char* first, const char* last);

// A line read ahead: where it lies in its batch, its number in its piece, and its point.
struct AheadLine {
  enum Kind : std::uint8_t { kPoint, kBadPoint, kOther };  // kOther: a heading or a hole line
  std::uint32_t begin;  // from the batch's first byte: the line, its end (line end excluded)
  std::uint32_t end;
  std::uint8_t endSize;  // the line end's bytes: 0 (the file's end), 1 or 2
  Kind kind;
  int number;
  float x;
  float y;
};

// Lines read ahead, in file order, with what makes their offsets and numbers whole.
struct AheadRun {
  const AheadLine* lines = nullptr;
  std::size_t n = 0;
  std::uint64_t offset = 0;  // of the batch's first byte
  int numberBase = 0;        // the number of the piece's first line
  std::uint64_t Begin(std::size_t i) const { return offset + lines[i].begin; }
  std::uint64_t End(std::size_t i) const { return offset + lines[i].end; }
  std::uint64_t Next(std::size_t i) const { return End(i) + lines[i].endSize; }
  int Number(std::size_t i) const { return numberBase + lines[i].number; }
};

// The lines of a spec file's window read ahead on a team of threads, in batches: from the
// line asked for to the end of the window. Cost: each byte of the file is split into lines
// once more and each point line parsed once, by the team; the caller walks the results.
class PointLineCache {
 public:
  PointLineCache(CSpecFile& spec, int nThreads);

  // The run of point lines, read ahead, that starts with the line the file delivered last:
  // that line and those after it in the same piece (blank lines aside) up to the first that
  // is not a point line with two tokens; empty when that line was not read ahead or is no
  // such line.
  AheadRun Run();

 private:
  struct Piece {
    std::vector<AheadLine> lines;
    int numberBase = 0;  // the number of its first line
  };

  // Reads ahead from the line last delivered; false when too little of the window is left.
  bool ReadAhead();
  // Moves the search to the line at `begin`; false when it was not read ahead.
  bool Find(std::uint64_t begin);

  CSpecFile& m_spec;
  WorkerTeam m_team;
  std::vector<Piece> m_pieces;  // the batch in file order (their lines reused batch to batch)
  std::size_t m_nPieces = 0;    // those in use
  std::size_t m_piece = 0;      // where the search stands
  std::size_t m_line = 0;
  std::uint64_t m_from = 0;     // the batch holds the lines that begin in [m_from, m_to)
  std::uint64_t m_to = 0;
};

}  // namespace vuma::mapfiles
