// CArchive: a buffered binary stream over a CFile, for loading or storing raw values.
// Every multi-byte value is little-endian. Data that runs out while loading raises
// CArchiveException(endOfFile). Strings use the platform's archive string form: an
// optional Unicode mark (FF FE FF), then the length in one, three or seven bytes, then the
// characters (UTF-16 code units after the mark, single Windows-1252 bytes without it).
#pragma once

#include <cstdint>
#include <vector>

#include "vumamap/platform/cstring.h"
#include "vumamap/platform/file.h"

class VUMAMAP_API CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
  ~CArchive();  // an archive that was not closed is abandoned: a storing one writes nothing more
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return m_bLoading; }
  BOOL IsStoring() const { return !m_bLoading; }
  CFile* GetFile() const { return m_pFile; }

  // Loading: reads up to nMax bytes, fewer only at the end of the file. Reads and writes of a
  // buffer's size or more go straight between the caller's memory and the file.
  UINT Read(void* buffer, UINT nMax);
  // Loading: reads exactly `count` bytes or raises CArchiveException(endOfFile).
  void ReadExact(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // Loading: the bytes not yet read (buffered and still in the file).
  ULONGLONG GetBytesLeft() const;

  void Flush();
  void Close();  // writes out the buffer of a storing archive
  void Abort();

  CArchive& operator<<(BYTE v);
  CArchive& operator<<(WORD v);
  CArchive& operator<<(std::int16_t v);
  CArchive& operator<<(std::int32_t v);
  CArchive& operator<<(std::uint32_t v);
  CArchive& operator<<(std::int64_t v);
  CArchive& operator<<(std::uint64_t v);
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& s);  // always in the Unicode form

  CArchive& operator>>(BYTE& v);
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(std::int16_t& v);
  CArchive& operator>>(std::int32_t& v);
  CArchive& operator>>(std::uint32_t& v);
  CArchive& operator>>(std::int64_t& v);
  CArchive& operator>>(std::uint64_t& v);
  CArchive& operator>>(float& v);
  CArchive& operator>>(double& v);
  // Either form. A length whose size in bytes does not fit 32 bits raises
  // COleException(VUMA_E_ARITHMETIC_OVERFLOW); one the bytes left cannot meet raises
  // CArchiveException(endOfFile) before anything is allocated.
  CArchive& operator>>(CString& s);

 private:
  void FillBuffer();
  void StoreLE(std::uint64_t v, int bytes);
  std::uint64_t LoadLE(int bytes);

  CFile* m_pFile;
  bool m_bLoading;
  bool m_bClosed = false;
  std::vector<unsigned char> m_buf;
  std::size_t m_cur = 0;  // next byte to read or write in m_buf
  std::size_t m_end = 0;  // loading: end of the valid bytes in m_buf
};

// The length part of the string form. Reading sets nCharSize to 2 after a Unicode mark and to
// 1 without one, and returns the length in characters.
VUMAMAP_API ULONGLONG AfxReadStringLength(CArchive& ar, int& nCharSize);
VUMAMAP_API void AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, BOOL bUnicode);
