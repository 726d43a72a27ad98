// CSpecFile: the line-oriented text files of the library (map files, map data files, tree
// files). Reading takes UTF-8 (a byte-order mark is skipped; a line that is not valid UTF-8 is
// read as Windows-1252), with LF, CRLF or CR line ends. Writing produces UTF-8 with LF line
// ends; the new file replaces an earlier one only when Close succeeds.
//
// Cost of reading: a window of the file that moves along as lines are read (the bytes from
// the line last delivered on, and as much as one read brings; the longest line at the
// least), and for each line delivered by GetLine one wide copy of it (the command and the
// argument together; a character takes 4 bytes), plus one more only when GetWholeLine is
// asked for. Time is linear in the file. The file is read up to the length it had at Open.
#pragma once

#include <string>
#include <vector>

#include "vumamap/platform/file.h"
#include "vumamap/util/vuma_string.h"

class VUMAMAP_API CSpecFile {
 public:
  enum OpenMode { modeRead = 0, modeWrite = 1 };
  enum EndState { endNone = 0, endOfFile = 2 };

  explicit CSpecFile(int nFlags = 0);
  ~CSpecFile();  // closes an open file; a file being written is kept unless an exception is unwinding
  CSpecFile(const CSpecFile&) = delete;
  CSpecFile& operator=(const CSpecFile&) = delete;

  // Mode 0 reads, 1 writes (to a new file that replaces `path` at Close; a folder cannot be a
  // target). Non-zero on success. A file already open is closed first.
  BOOL Open(const CString& path, int nMode);
  // Writing: TRUE when every line reached the file and it took its target's place; otherwise
  // FALSE, the target left as it was and no temporary file left behind. Reading: TRUE.
  BOOL Close();
  BOOL IsOpen() const { return m_bOpen; }

  // The next line that is not empty or blank. A line Key=Value gives the key (blanks around
  // it removed) in `command` and the value as written in `argument`; with bSplit false, or
  // for a line without '=', the whole line, with the spaces around it removed, comes in
  // `command` and `argument` is empty (tabs stay, so that an empty last field of a data line
  // survives). The key may be empty (a line "=x"). Returns 0 and sets the end state to 0 when
  // a line was delivered; returns non-zero with the end state 2, and both texts empty, when
  // none was left.
  int GetLine(CVUMAString& command, CVUMAString& argument, bool bSplit = true);
  // The next line as GetLine(command, argument, true) splits it, without decoding it: [first,
  // last) are the bytes of its command, valid until the next call that reads or closes. For
  // readers of plain ASCII lines: a byte of 0x80 or above belongs to a character that is not
  // ASCII (how many bytes make one depends on the line's encoding). Result, line number,
  // position, end state, UngetLine and GetWholeLine as after GetLine; at the end both are
  // null.
  int GetCommandBytes(const char*& first, const char*& last);
  // For readers that split many lines at once: the bytes of the window from the start of the
  // line last delivered (from the next line before any, or after SkipSection) to the end of
  // what has been read, the file offset and the line number of the first; valid until the
  // next call that reads or closes. Null when there is nothing to give.
  void GetBytesAhead(const char*& first, const char*& last, ULONGLONG& offset,
                     int& number) const;
  // The file offset of the first byte of the line last delivered.
  ULONGLONG GetLineOffset() const { return m_lastBegin; }
  // For such readers: makes the line of the window that begins at file offset `begin`, ends
  // (line end excluded) at `end`, is followed by the next line at `next` and has line number
  // `number` the line last delivered, as if GetLine had read every line up to it. The caller
  // vouches for the line; one that does not lie in the window from the line last delivered
  // on is not taken.
  void TakeLine(ULONGLONG begin, ULONGLONG end, ULONGLONG next, int number);

  // How the reader splits bytes: the first line end ('\n' or '\r') in [p, end), or end; and
  // the command of the line [begin, end) (line end excluded) as GetCommandBytes gives it.
  static const char* FindLineEnd(const char* p, const char* end);
  static void SplitCommand(const char* begin, const char* end, const char*& first,
                           const char*& last);
  // The whole text of the line last delivered, spaces around it removed (tabs stay), also
  // when it was split at '='. Decoded on the first call after each line, so that a reader
  // that never asks pays nothing for it; empty once the file is closed.
  const CVUMAString& GetWholeLine() const;
  // The next GetLine delivers the line last delivered again, with the same line number; the
  // end state becomes 0. Nothing happens before the first line and after SkipSection.
  void UngetLine();
  // Passes over the lines up to the next section heading (a line whose first character after
  // any spaces is '['), which the next GetLine delivers. When no heading is left, the end
  // state becomes 2.
  void SkipSection();

  int GetEndState() const { return m_iEndState; }
  // The physical line number (from 1, blank lines counted) of the line last delivered.
  int GetLineNumber() const { return m_iLineNumber; }
  // Reading: the byte offset just past the line last delivered (line end included; 0 before
  // the first line). Writing: the bytes put so far.
  ULONGLONG GetPosition() const;
  // Reading: the file's length in bytes. Writing: as GetPosition.
  ULONGLONG GetLength() const;

  // Writes one line: a line feed or carriage return inside the text is written as a blank.
  void PutLine(const CString& text);
  void PutLine(const CString& key, const CString& value);
  void PutLine(const CString& key, int value);
  // TRUE once a write has failed (also a PutLine on a file not open for writing, or a failed
  // Close); the file will not replace its target. PutLine itself never raises.
  BOOL HasWriteError() const { return m_bWriteError; }
  // TRUE once reading the file failed after it was opened: the lines ended there, as at the
  // end of the file, and the reader must not take what it read for the whole file.
  BOOL HasReadError() const { return m_bReadError; }

 private:
  struct Line {
    std::size_t begin;  // byte offsets into the file, line end excluded
    std::size_t end;
    std::size_t next;   // offset of the following line
    int number;
  };

  // The next line that is not empty or blank, made the line last delivered; false at the end.
  bool NextLine(Line& line);
  bool NextRawLine(Line& line);
  // Reads more of the file into the window; false when nothing more came.
  bool Fill();
  const char* At(std::size_t offset) const { return m_data.data() + (offset - m_base); }
  void Deliver(const Line& line, CVUMAString& command, CVUMAString& argument, bool bSplit);
  void WriteOut(bool bAll);

  bool m_bOpen = false;
  int m_iMode = modeRead;
  int m_iEndState = endNone;
  int m_iLineNumber = 0;

  // Reading: the window m_data holds the bytes of the file from offset m_base on.
  std::vector<char> m_data;
  std::size_t m_base = 0;
  bool m_bAtEnd = false;          // the file has no more bytes
  bool m_bReadError = false;
  ULONGLONG m_length = 0;         // the file's length when it was opened
  std::size_t m_cursor = 0;       // offset of the next line to read
  int m_iNextLineNumber = 1;      // its line number
  std::size_t m_lastBegin = 0;    // the line last delivered, for UngetLine
  std::size_t m_lastEnd = 0;      // its end, line end excluded
  std::size_t m_lastNext = 0;     // the offset just past it
  bool m_bCanUnget = false;       // a line was delivered and may be delivered again
  // The whole line is decoded when it is asked for; until then its bytes stay in the window.
  mutable bool m_bWholeLineDue = false;
  mutable CVUMAString m_wholeLine;

  // Writing
  CFile m_file;
  std::string m_pending;
  ULONGLONG m_written = 0;
  bool m_bWriteError = false;
  int m_iUncaught = 0;
};
