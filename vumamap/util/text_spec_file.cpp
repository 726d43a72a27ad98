// CSpecFile: line-oriented text files. A file being read comes through a window that moves
// along with the lines (the bytes from the line last delivered on, so that it can be given
// back, then as much as one read brings); a file being written is buffered and goes through
// CFile, which lets it replace its target only when it is complete.
#include "vumamap/util/text_spec_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/text_codec.h"

namespace {

// Output is handed to the file in chunks of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;
// The largest piece given to one CFile::Read or CFile::Write call.
constexpr std::size_t kMaxIo = std::size_t{1} << 30;
// Input is read in pieces of 1/32 of the file, from kMinRead to kMaxRead: a larger file reads
// in larger pieces (which a reader may split among threads), and a piece stays small beside
// what is made of the file.
constexpr std::size_t kMinRead = 1 << 20;
constexpr std::size_t kMaxRead = 8 << 20;

bool IsBlankByte(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

// The usual short line is found with two memchr calls; a line feed is looked for only so far
// ahead, so that a file of carriage returns alone costs no more than one of line feeds.
const char* CSpecFile::FindLineEnd(const char* p, const char* end) {
  constexpr std::size_t kLookAhead = 256;
  const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(end - p), kLookAhead);
  const void* lf = std::memchr(p, '\n', span);
  if (lf != nullptr) {
    const auto* stop = static_cast<const char*>(lf);
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
    return cr != nullptr ? static_cast<const char*>(cr) : stop;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

// As Deliver splits the decoded text: '=', blanks and spaces are ASCII in every encoding.
void CSpecFile::SplitCommand(const char* begin, const char* end, const char*& first,
                             const char*& last) {
  const char* eq =
      static_cast<const char*>(std::memchr(begin, '=', static_cast<std::size_t>(end - begin)));
  first = begin;
  if (eq == nullptr) {
    last = end;
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
  } else {
    last = eq;
    while (first < last && IsBlankByte(*first)) ++first;
    while (last > first && IsBlankByte(last[-1])) --last;
  }
}

CSpecFile::CSpecFile(int /*nFlags*/) {}

CSpecFile::~CSpecFile() {
  if (!m_bOpen) return;
  if (m_iMode == modeWrite && std::uncaught_exceptions() > m_iUncaught) {
    // Destroyed while an exception unwinds: a half-written file never replaces its target.
    m_bOpen = false;
    m_pending.clear();
    m_file.Abort();
    return;
  }
  Close();
}

BOOL CSpecFile::Open(const CString& path, int nMode) {
  if (m_bOpen) Close();
  m_iEndState = endNone;
  m_iLineNumber = 0;
  std::vector<char>().swap(m_data);
  m_base = 0;
  m_bAtEnd = false;
  m_bReadError = false;
  m_length = 0;
  m_cursor = 0;
  m_iNextLineNumber = 1;
  m_lastBegin = 0;
  m_lastEnd = 0;
  m_lastNext = 0;
  m_bCanUnget = false;
  m_bWholeLineDue = false;
  m_wholeLine.Empty();
  m_pending.clear();
  m_written = 0;
  m_bWriteError = false;

  if (nMode == modeWrite) {
    // A folder would only fail at Close, when its new file cannot take its place.
    CFileStatus status;
    if (CFile::GetStatus(path, status) && (status.m_attribute & CFile::directory)) return FALSE;
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    m_iMode = modeWrite;
    m_iUncaught = std::uncaught_exceptions();
    m_pending.reserve(kWriteChunk + 4096);
    m_bOpen = true;
    return TRUE;
  }
  if (nMode != modeRead) return FALSE;

  if (!m_file.Open(path, CFile::modeRead)) return FALSE;
  m_iMode = modeRead;
  m_bOpen = true;
  m_length = m_file.GetLength();
  // A file that cannot be read from the start cannot be opened.
  Fill();
  if (m_bReadError) {
    m_bOpen = false;
    m_file.Abort();
    std::vector<char>().swap(m_data);
    return FALSE;
  }
  while (m_data.size() < 3 && Fill()) {
  }
  if (m_data.size() >= 3 && std::memcmp(m_data.data(), "\xEF\xBB\xBF", 3) == 0)
    m_cursor = 3;  // byte-order mark
  m_lastBegin = m_cursor;
  m_lastEnd = m_cursor;
  return TRUE;
}

BOOL CSpecFile::Close() {
  if (!m_bOpen) return TRUE;
  m_bOpen = false;
  if (m_iMode != modeWrite) {
    // The line's bytes go with the window: a closed file has no line.
    m_bWholeLineDue = false;
    m_wholeLine.Empty();
    m_file.Abort();
    std::vector<char>().swap(m_data);
    m_base = 0;
    m_cursor = 0;
    m_bCanUnget = false;
    return TRUE;
  }
  WriteOut(true);
  std::string().swap(m_pending);
  if (m_bWriteError) {
    m_file.Abort();
    return FALSE;
  }
  try {
    m_file.Close();
  } catch (const CFileException&) {
    m_bWriteError = true;  // the new file is gone, the target untouched
    return FALSE;
  }
  return TRUE;
}

bool CSpecFile::Fill() {
  if (m_bAtEnd) return false;
  // What may still be asked for stays: the line last delivered while it can be given back or
  // its text is still to be decoded, and everything from the next line on.
  const std::size_t keep =
      (m_bCanUnget || m_bWholeLineDue) ? std::min(m_lastBegin, m_cursor) : m_cursor;
  if (keep > m_base) {
    m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(keep - m_base));
    m_base = keep;
  }
  const std::size_t old = m_data.size();
  // The file is read up to the length it had at Open: what is appended meanwhile belongs to
  // a later read.
  const ULONGLONG have = m_base + old;
  if (have >= m_length) {
    m_bAtEnd = true;
    return false;
  }
  // Room for one more piece, no more than the file has left; a window that has to hold a
  // long line grows with it.
  const std::size_t piece =
      static_cast<std::size_t>(std::clamp<ULONGLONG>(m_length / 32, kMinRead, kMaxRead));
  const std::size_t left = static_cast<std::size_t>(m_length - have);
  const std::size_t want = std::min(std::max(piece, old), left);
  // Exactly that much room: a long line costs its own length, not the next power of two.
  m_data.reserve(old + std::min(want, kMaxIo));
  m_data.resize(old + std::min(want, kMaxIo));
  UINT n = 0;
  try {
    n = m_file.Read(&m_data[old], static_cast<UINT>(m_data.size() - old));
  } catch (const CFileException&) {
    m_bReadError = true;
  }
  m_data.resize(old + n);
  if (n == 0) m_bAtEnd = true;
  return n > 0;
}

bool CSpecFile::NextRawLine(Line& line) {
  std::size_t i = m_cursor;
  for (;;) {
    const char* data = m_data.data();
    const std::size_t size = m_base + m_data.size();
    if (i >= size && !Fill()) break;
    if (i >= size) continue;  // the window moved: look again
    const char* const end = data + m_data.size();
    const char* p = FindLineEnd(data + (i - m_base), end);
    i = m_base + static_cast<std::size_t>(p - data);
    if (p == end) {
      // No line end in the window yet.
      if (Fill()) continue;
      break;
    }
    if (*p == '\r' && p + 1 == end && Fill()) continue;  // a CR whose LF may follow
    break;
  }
  const std::size_t size = m_base + m_data.size();
  // After a failed read the bytes left may end inside a line: that line was not read whole.
  if (m_cursor >= size || (m_bReadError && i == size)) return false;
  line.begin = m_cursor;
  line.end = i;
  std::size_t next = i;
  if (next < size) {
    const char* p = At(next);
    next += (*p == '\r' && next + 1 < size && p[1] == '\n') ? 2 : 1;
  }
  line.next = next;
  line.number = m_iNextLineNumber++;
  m_cursor = next;
  return true;
}

bool CSpecFile::NextLine(Line& line) {
  if (!m_bOpen || m_iMode != modeRead) return false;
  while (NextRawLine(line)) {
    const char* p = At(line.begin);
    const char* const e = At(line.end);
    while (p < e && IsBlankByte(*p)) ++p;
    if (p == e) continue;  // empty or blank
    m_lastBegin = line.begin;
    m_lastEnd = line.end;
    m_lastNext = line.next;
    m_iLineNumber = line.number;
    m_bCanUnget = true;
    m_iEndState = endNone;
    return true;
  }
  return false;
}

int CSpecFile::GetLine(CVUMAString& command, CVUMAString& argument, bool bSplit) {
  Line line;
  if (NextLine(line)) {
    Deliver(line, command, argument, bSplit);
    return 0;
  }
  command.Empty();
  argument.Empty();
  m_iEndState = endOfFile;
  return 1;
}

int CSpecFile::GetCommandBytes(const char*& first, const char*& last) {
  Line line;
  if (!NextLine(line)) {
    first = nullptr;
    last = nullptr;
    m_iEndState = endOfFile;
    return 1;
  }
  m_bWholeLineDue = true;
  SplitCommand(At(line.begin), At(line.end), first, last);
  return 0;
}

void CSpecFile::GetBytesAhead(const char*& first, const char*& last, ULONGLONG& offset,
                              int& number) const {
  const std::size_t from = m_bCanUnget ? m_lastBegin : m_cursor;
  offset = from;
  number = m_bCanUnget ? m_iLineNumber : m_iNextLineNumber;
  if (!m_bOpen || m_iMode != modeRead || from < m_base) {
    first = last = nullptr;
    return;
  }
  first = At(from);
  last = m_data.data() + m_data.size();
}

void CSpecFile::TakeLine(ULONGLONG begin, ULONGLONG end, ULONGLONG next, int number) {
  const std::size_t from = m_bCanUnget ? m_lastBegin : m_cursor;
  if (!m_bOpen || m_iMode != modeRead || begin < from || begin > end || next < end ||
      next > m_base + m_data.size())
    return;
  m_lastBegin = static_cast<std::size_t>(begin);
  m_lastEnd = static_cast<std::size_t>(end);
  m_lastNext = static_cast<std::size_t>(next);
  m_cursor = m_lastNext;
  m_iLineNumber = number;
  m_iNextLineNumber = number + 1;
  m_bCanUnget = true;
  m_bWholeLineDue = true;
  m_iEndState = endNone;
}

void CSpecFile::Deliver(const Line& line, CVUMAString& command, CVUMAString& argument,
                        bool bSplit) {
  // One pass over the bytes for the '=' and for any byte outside ASCII; only then is the
  // line checked as UTF-8 (else it is read as Windows-1252). Each part is decoded straight
  // into its string, so that a line costs one wide copy of itself.
  const char* const data = At(line.begin);
  const std::size_t size = line.end - line.begin;
  std::size_t eq = std::string::npos;
  bool ascii = true;
  for (std::size_t i = 0; i < size; ++i) {
    const char ch = data[i];
    if (ch == '=' && eq == std::string::npos && bSplit) eq = i;
    if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
  }
  const bool bUtf8 = ascii || vuma::text::IsValidUtf8(data, size);
  m_bWholeLineDue = true;

  if (eq == std::string::npos) {
    // The whole line, spaces (not tabs) removed around it.
    std::size_t first = 0;
    std::size_t last = size;
    while (first < last && data[first] == ' ') ++first;
    while (last > first && data[last - 1] == ' ') --last;
    vuma::text::DecodeAs(data + first, last - first, bUtf8, command.wstr());
    argument.Empty();
    return;
  }
  // Key=Value: the key loses the blanks around it, the value is kept as written.
  std::size_t keyFirst = 0;
  std::size_t keyLast = eq;
  while (keyFirst < keyLast && IsBlankByte(data[keyFirst])) ++keyFirst;
  while (keyLast > keyFirst && IsBlankByte(data[keyLast - 1])) --keyLast;
  vuma::text::DecodeAs(data + keyFirst, keyLast - keyFirst, bUtf8, command.wstr());
  vuma::text::DecodeAs(data + eq + 1, size - eq - 1, bUtf8, argument.wstr());
}

const CVUMAString& CSpecFile::GetWholeLine() const {
  if (m_bWholeLineDue) {
    // The spaces removed are ASCII: the rest is as valid UTF-8 as the whole line.
    const char* first = At(m_lastBegin);
    const char* last = At(m_lastEnd);
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    vuma::text::DecodeUtf8OrCp1252(first, static_cast<std::size_t>(last - first),
                                   m_wholeLine.wstr());
    m_bWholeLineDue = false;
  }
  return m_wholeLine;
}

void CSpecFile::UngetLine() {
  if (!m_bOpen || m_iMode != modeRead || !m_bCanUnget) return;
  m_cursor = m_lastBegin;
  m_iNextLineNumber = m_iLineNumber;
  m_iEndState = endNone;
}

void CSpecFile::SkipSection() {
  if (!m_bOpen || m_iMode != modeRead) return;
  // What was skipped cannot be taken back: UngetLine now does nothing, and the window need
  // not keep the line last delivered.
  GetWholeLine();
  m_bCanUnget = false;
  Line line;
  while (NextRawLine(line)) {
    const char* p = At(line.begin);
    const char* const e = At(line.end);
    while (p < e && *p == ' ') ++p;
    if (p < e && *p == '[') {
      // The heading is left for the next GetLine.
      m_cursor = line.begin;
      m_iNextLineNumber = line.number;
      return;
    }
  }
  m_iEndState = endOfFile;
}

ULONGLONG CSpecFile::GetPosition() const {
  return m_iMode == modeWrite ? m_written : static_cast<ULONGLONG>(m_lastNext);
}

ULONGLONG CSpecFile::GetLength() const {
  return m_iMode == modeWrite ? m_written : m_length;
}

void CSpecFile::PutLine(const CString& text) {
  if (!m_bOpen || m_iMode != modeWrite) {
    m_bWriteError = true;
    return;
  }
  const std::size_t before = m_pending.size();
  vuma::text::AppendUtf8(m_pending, text.GetString(), static_cast<std::size_t>(text.GetLength()));
  // A line break inside the text would end the line there and start another.
  for (std::size_t i = before; i < m_pending.size(); ++i) {
    if (m_pending[i] == '\n' || m_pending[i] == '\r') m_pending[i] = ' ';
  }
  m_pending += '\n';
  m_written += m_pending.size() - before;
  WriteOut(false);
}

void CSpecFile::PutLine(const CString& key, const CString& value) {
  CString line(key);
  line += L'=';
  line += value;
  PutLine(line);
}

void CSpecFile::PutLine(const CString& key, int value) {
  PutLine(key, CString(std::to_wstring(value)));
}

void CSpecFile::WriteOut(bool bAll) {
  if (m_pending.empty() || (!bAll && m_pending.size() < kWriteChunk)) return;
  if (!m_bWriteError) {
    try {
      for (std::size_t done = 0; done < m_pending.size();) {
        const std::size_t n = std::min(m_pending.size() - done, kMaxIo);
        m_file.Write(m_pending.data() + done, static_cast<UINT>(n));
        done += n;
      }
    } catch (const CFileException&) {
      m_bWriteError = true;  // latched: Close reports it and the target stays as it was
    }
  }
  m_pending.clear();
}
