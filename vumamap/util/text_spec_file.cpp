// CSpecFile: line-oriented text files. A file being read is taken into memory whole at Open;
// a file being written is buffered and goes through CFile, which lets it replace its target
// only when it is complete.
#include "vumamap/util/text_spec_file.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/text_codec.h"

namespace {

// Output is handed to the file in chunks of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;
// The largest piece given to one CFile::Read or CFile::Write call.
constexpr std::size_t kMaxIo = std::size_t{1} << 30;

bool IsBlankByte(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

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
  m_data.clear();
  m_cursor = 0;
  m_iNextLineNumber = 1;
  m_lastBegin = 0;
  m_lastNext = 0;
  m_bCanUnget = false;
  m_lastEnd = 0;
  m_bWholeLineReady = false;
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

  CFile file;
  if (!file.Open(path, CFile::modeRead)) return FALSE;
  try {
    // The whole file in one pass, up to the length it has now: what is appended meanwhile
    // belongs to a later read.
    const std::size_t size = static_cast<std::size_t>(file.GetLength());
    m_data.resize(size);
    std::size_t got = 0;
    while (got < size) {
      const UINT n = file.Read(&m_data[got], static_cast<UINT>(std::min(size - got, kMaxIo)));
      if (n == 0) break;
      got += n;
    }
    m_data.resize(got);
    file.Close();
  } catch (const CFileException&) {
    std::string().swap(m_data);
    return FALSE;
  }
  if (m_data.compare(0, 3, "\xEF\xBB\xBF") == 0) m_cursor = 3;  // byte-order mark
  m_lastBegin = m_cursor;
  m_iMode = modeRead;
  m_bOpen = true;
  return TRUE;
}

BOOL CSpecFile::Close() {
  if (!m_bOpen) return TRUE;
  m_bOpen = false;
  if (m_iMode != modeWrite) {
    std::string().swap(m_data);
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

bool CSpecFile::NextRawLine(Line& line) {
  const std::size_t size = m_data.size();
  if (m_cursor >= size) return false;
  const char* data = m_data.data();
  std::size_t i = m_cursor;
  while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
  line.begin = m_cursor;
  line.end = i;
  if (i < size) i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
  line.next = i;
  line.number = m_iNextLineNumber++;
  m_cursor = i;
  return true;
}

int CSpecFile::GetLine(CVUMAString& command, CVUMAString& argument, bool bSplit) {
  if (m_bOpen && m_iMode == modeRead) {
    Line line;
    while (NextRawLine(line)) {
      const char* p = m_data.data() + line.begin;
      const char* const e = m_data.data() + line.end;
      while (p < e && IsBlankByte(*p)) ++p;
      if (p == e) continue;  // empty or blank
      m_lastBegin = line.begin;
      m_lastNext = line.next;
      m_iLineNumber = line.number;
      m_bCanUnget = true;
      Deliver(line, command, argument, bSplit);
      m_iEndState = endNone;
      return 0;
    }
  }
  command.Empty();
  argument.Empty();
  m_iEndState = endOfFile;
  return 1;
}

void CSpecFile::Deliver(const Line& line, CVUMAString& command, CVUMAString& argument,
                        bool bSplit) {
  // One pass over the bytes for the '=' and for any byte outside ASCII; only then is the
  // line checked as UTF-8 (else it is read as Windows-1252). Each part is decoded straight
  // into its string, so that a line costs one wide copy of itself.
  const char* const data = m_data.data() + line.begin;
  const std::size_t size = line.end - line.begin;
  std::size_t eq = std::string::npos;
  bool ascii = true;
  for (std::size_t i = 0; i < size; ++i) {
    const char ch = data[i];
    if (ch == '=' && eq == std::string::npos && bSplit) eq = i;
    if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
  }
  m_bLastUtf8 = ascii || vuma::text::IsValidUtf8(data, size);
  m_lastEnd = line.end;
  m_bWholeLineReady = false;

  if (eq == std::string::npos) {
    // The whole line, spaces (not tabs) removed around it.
    std::size_t first = 0;
    std::size_t last = size;
    while (first < last && data[first] == ' ') ++first;
    while (last > first && data[last - 1] == ' ') --last;
    vuma::text::DecodeAs(data + first, last - first, m_bLastUtf8, command.wstr());
    argument.Empty();
    return;
  }
  // Key=Value: the key loses the blanks around it, the value is kept as written.
  std::size_t keyFirst = 0;
  std::size_t keyLast = eq;
  while (keyFirst < keyLast && IsBlankByte(data[keyFirst])) ++keyFirst;
  while (keyLast > keyFirst && IsBlankByte(data[keyLast - 1])) --keyLast;
  vuma::text::DecodeAs(data + keyFirst, keyLast - keyFirst, m_bLastUtf8, command.wstr());
  vuma::text::DecodeAs(data + eq + 1, size - eq - 1, m_bLastUtf8, argument.wstr());
}

const CVUMAString& CSpecFile::GetWholeLine() const {
  if (!m_bWholeLineReady) {
    std::size_t first = m_lastBegin;
    std::size_t last = m_lastEnd;
    while (first < last && m_data[first] == ' ') ++first;
    while (last > first && m_data[last - 1] == ' ') --last;
    vuma::text::DecodeAs(m_data.data() + first, last - first, m_bLastUtf8, m_wholeLine.wstr());
    m_bWholeLineReady = true;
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
  // What was skipped cannot be taken back: UngetLine now does nothing.
  m_bCanUnget = false;
  Line line;
  while (NextRawLine(line)) {
    const char* p = m_data.data() + line.begin;
    const char* const e = m_data.data() + line.end;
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
  return m_iMode == modeWrite ? m_written : static_cast<ULONGLONG>(m_data.size());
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
