// CArchive over CFile.
#include "vumamap/platform/archive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vumamap/platform/text_codec.h"

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0),
      m_buf(static_cast<std::size_t>(std::max(nBufSize, 16))) {}

CArchive::~CArchive() { Abort(); }

void CArchive::FillBuffer() {
  m_end = m_pFile ? m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size())) : 0;
  m_cur = 0;
}

UINT CArchive::Read(void* buffer, UINT nMax) {
  if (!m_bLoading) throw CArchiveException(CArchiveException::writeOnly);
  auto* out = static_cast<unsigned char*>(buffer);
  UINT done = 0;
  while (done < nMax) {
    if (m_cur == m_end) {
      if (nMax - done >= m_buf.size() && m_pFile) {
        // A large read goes straight from the file to its place.
        const UINT n = m_pFile->Read(out + done, nMax - done);
        if (n == 0) break;
        done += n;
        continue;
      }
      FillBuffer();
      if (m_end == 0) break;
    }
    const std::size_t n = std::min<std::size_t>(m_end - m_cur, nMax - done);
    std::memcpy(out + done, m_buf.data() + m_cur, n);
    m_cur += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CArchive::ReadExact(void* buffer, UINT count) {
  if (Read(buffer, count) != count) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (m_bLoading) throw CArchiveException(CArchiveException::readOnly);
  const auto* in = static_cast<const unsigned char*>(buffer);
  if (count >= m_buf.size()) {
    // A large write goes straight to the file, after what the buffer holds.
    Flush();
    m_pFile->Write(in, count);
    return;
  }
  while (count > 0) {
    if (m_cur == m_buf.size()) Flush();
    const std::size_t n = std::min<std::size_t>(m_buf.size() - m_cur, count);
    std::memcpy(m_buf.data() + m_cur, in, n);
    m_cur += n;
    in += n;
    count -= static_cast<UINT>(n);
  }
}

ULONGLONG CArchive::GetBytesLeft() const {
  if (!m_bLoading || !m_pFile) return 0;
  const ULONGLONG length = m_pFile->GetLength();
  const ULONGLONG pos = m_pFile->GetPosition();
  return (m_end - m_cur) + (length > pos ? length - pos : 0);
}

void CArchive::Flush() {
  if (m_bLoading || m_cur == 0) return;
  m_pFile->Write(m_buf.data(), static_cast<UINT>(m_cur));
  m_cur = 0;
}

void CArchive::Close() {
  if (m_bClosed) return;
  if (!m_bLoading) Flush();
  m_bClosed = true;
}

void CArchive::Abort() { m_bClosed = true; }

void CArchive::StoreLE(std::uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  Write(b, static_cast<UINT>(bytes));
}

std::uint64_t CArchive::LoadLE(int bytes) {
  unsigned char b[8];
  const unsigned char* p = b;
  const auto n = static_cast<std::size_t>(bytes);
  if (m_bLoading && m_end - m_cur >= n) {
    // Nearly every value lies whole in the buffer: decode it in place.
    p = m_buf.data() + m_cur;
    m_cur += n;
  } else {
    ReadExact(b, static_cast<UINT>(bytes));
  }
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

CArchive& CArchive::operator<<(BYTE v) {
  StoreLE(v, 1);
  return *this;
}
CArchive& CArchive::operator<<(WORD v) {
  StoreLE(v, 2);
  return *this;
}
CArchive& CArchive::operator<<(std::int16_t v) {
  StoreLE(static_cast<std::uint16_t>(v), 2);
  return *this;
}
CArchive& CArchive::operator<<(std::int32_t v) {
  StoreLE(static_cast<std::uint32_t>(v), 4);
  return *this;
}
CArchive& CArchive::operator<<(std::uint32_t v) {
  StoreLE(v, 4);
  return *this;
}
CArchive& CArchive::operator<<(std::int64_t v) {
  StoreLE(static_cast<std::uint64_t>(v), 8);
  return *this;
}
CArchive& CArchive::operator<<(std::uint64_t v) {
  StoreLE(v, 8);
  return *this;
}
CArchive& CArchive::operator<<(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  StoreLE(bits, 4);
  return *this;
}
CArchive& CArchive::operator<<(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  StoreLE(bits, 8);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& v) {
  v = static_cast<BYTE>(LoadLE(1));
  return *this;
}
CArchive& CArchive::operator>>(WORD& v) {
  v = static_cast<WORD>(LoadLE(2));
  return *this;
}
CArchive& CArchive::operator>>(std::int16_t& v) {
  v = static_cast<std::int16_t>(static_cast<std::uint16_t>(LoadLE(2)));
  return *this;
}
CArchive& CArchive::operator>>(std::int32_t& v) {
  v = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLE(4)));
  return *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v) {
  v = static_cast<std::uint32_t>(LoadLE(4));
  return *this;
}
CArchive& CArchive::operator>>(std::int64_t& v) {
  v = static_cast<std::int64_t>(LoadLE(8));
  return *this;
}
CArchive& CArchive::operator>>(std::uint64_t& v) {
  v = LoadLE(8);
  return *this;
}
CArchive& CArchive::operator>>(float& v) {
  const auto bits = static_cast<std::uint32_t>(LoadLE(4));
  std::memcpy(&v, &bits, 4);
  return *this;
}
CArchive& CArchive::operator>>(double& v) {
  const std::uint64_t bits = LoadLE(8);
  std::memcpy(&v, &bits, 8);
  return *this;
}

void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, BOOL bUnicode) {
  if (bUnicode) {
    ar << static_cast<BYTE>(0xFF);
    ar << static_cast<WORD>(0xFFFE);
  }
  if (nLength < 0xFF) {
    ar << static_cast<BYTE>(nLength);
  } else if (nLength < 0xFFFE) {
    ar << static_cast<BYTE>(0xFF);
    ar << static_cast<WORD>(nLength);
  } else if (nLength < 0xFFFFFFFFull) {
    ar << static_cast<BYTE>(0xFF);
    ar << static_cast<WORD>(0xFFFF);
    ar << static_cast<std::uint32_t>(nLength);
  } else {
    ar << static_cast<BYTE>(0xFF);
    ar << static_cast<WORD>(0xFFFF);
    ar << static_cast<std::uint32_t>(0xFFFFFFFFu);
    ar << static_cast<std::uint64_t>(nLength);
  }
}

ULONGLONG AfxReadStringLength(CArchive& ar, int& nCharSize) {
  nCharSize = 1;
  BYTE b = 0;
  ar >> b;
  if (b < 0xFF) return b;
  WORD w = 0;
  ar >> w;
  if (w == 0xFFFE) {
    nCharSize = 2;
    ar >> b;
    if (b < 0xFF) return b;
    ar >> w;
  }
  if (w < 0xFFFF) return w;
  std::uint32_t d = 0;
  ar >> d;
  if (d < 0xFFFFFFFFu) return d;
  std::uint64_t q = 0;
  ar >> q;
  return q;
}

CArchive& CArchive::operator<<(const CString& s) {
  const std::u16string units = vuma::text::ToUtf16(s.wstr());
  AfxWriteStringLength(*this, units.size(), TRUE);
  for (char16_t u : units) StoreLE(u, 2);
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  int charSize = 1;
  const ULONGLONG length = AfxReadStringLength(*this, charSize);
  if (length > 0xFFFFFFFFull / static_cast<ULONGLONG>(charSize))
    throw COleException(VUMA_E_ARITHMETIC_OVERFLOW);
  const ULONGLONG bytes = length * static_cast<ULONGLONG>(charSize);
  // A string that lies whole in the buffer is decoded there; the file is asked only when the
  // buffer alone cannot meet the length.
  const unsigned char* src = m_buf.data() + m_cur;
  std::vector<unsigned char> raw;
  if (bytes <= m_end - m_cur) {
    m_cur += static_cast<std::size_t>(bytes);
  } else {
    if (bytes > GetBytesLeft()) throw CArchiveException(CArchiveException::endOfFile);
    raw.resize(static_cast<std::size_t>(bytes));
    ReadExact(raw.data(), static_cast<UINT>(bytes));
    src = raw.data();
  }
  if (charSize == 2) {
    s = CString(vuma::text::FromUtf16Le(src, static_cast<std::size_t>(length)));
  } else {
    std::wstring text(static_cast<std::size_t>(bytes), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = vuma::text::Cp1252ToWide(src[i]);
    s = CString(std::move(text));
  }
  return *this;
}
