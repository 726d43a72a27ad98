#include "vumamap/platform/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

// Readable failure messages.
static void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.ToUtf8() << '"'; }

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

template <class T>
T FromBits(std::uint64_t bits) {
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

template <class T>
std::uint64_t Bits(T v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return bits;
}

class ArchiveTest : public testing::Test {
 protected:
  // The bytes that `store` writes through a storing archive.
  Bytes Store(const std::function<void(CArchive&)>& store) {
    CFile file;
    EXPECT_TRUE(file.Open(CString(m_path), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    store(ar);
    ar.Close();
    file.Close();
    const std::string written = vumatest::ReadFile(m_path);
    return Bytes(written.begin(), written.end());
  }

  // Runs `load` on a loading archive over `bytes`.
  void Load(const Bytes& bytes, const std::function<void(CArchive&)>& load) {
    vumatest::WriteFile(m_path, std::string(bytes.begin(), bytes.end()));
    CFile file;
    ASSERT_TRUE(file.Open(CString(m_path), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    load(ar);
  }

  CString LoadString(const Bytes& bytes) {
    CString s;
    Load(bytes, [&](CArchive& ar) { ar >> s; });
    return s;
  }

  vumatest::TempDir m_dir;
  std::string m_path = m_dir.Path("archive.bin");
};

const CString kAboveBmp(std::wstring(L"a") + static_cast<wchar_t>(0x1F600) + L"b");

TEST_F(ArchiveTest, ValuesAreWrittenLittleEndian) {
  struct Case {
    const char* name;
    std::function<void(CArchive&)> store;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"BYTE", [](CArchive& ar) { ar << static_cast<BYTE>(0xAB); }, {0xAB}},
      {"WORD", [](CArchive& ar) { ar << static_cast<WORD>(0x1234); }, {0x34, 0x12}},
      {"int16", [](CArchive& ar) { ar << static_cast<std::int16_t>(-2); }, {0xFE, 0xFF}},
      {"int32", [](CArchive& ar) { ar << std::int32_t{0x12345678}; }, {0x78, 0x56, 0x34, 0x12}},
      {"int32 negative", [](CArchive& ar) { ar << std::int32_t{-2}; }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"uint32", [](CArchive& ar) { ar << std::uint32_t{0xDEADBEEF}; }, {0xEF, 0xBE, 0xAD, 0xDE}},
      {"int64",
       [](CArchive& ar) { ar << std::int64_t{-2}; },
       {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"uint64",
       [](CArchive& ar) { ar << std::uint64_t{0x0102030405060708}; },
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {"float", [](CArchive& ar) { ar << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
      {"float negative", [](CArchive& ar) { ar << -2.5f; }, {0x00, 0x00, 0x20, 0xC0}},
      {"double", [](CArchive& ar) { ar << 1.0; }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"string", [](CArchive& ar) { ar << CString(L"Ab"); }, {0xFF, 0xFE, 0xFF, 2, 'A', 0, 'b', 0}},
      {"empty string", [](CArchive& ar) { ar << CString(); }, {0xFF, 0xFE, 0xFF, 0x00}},
      {"string with e acute and euro",
       [](CArchive& ar) { ar << CString(L"\u00E9\u20AC"); },
       {0xFF, 0xFE, 0xFF, 2, 0xE9, 0x00, 0xAC, 0x20}},
      {"character above U+FFFF",
       [](CArchive& ar) { ar << kAboveBmp; },
       {0xFF, 0xFE, 0xFF, 4, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 'b', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Store(c.store), c.bytes);
  }
}

TEST_F(ArchiveTest, EveryValueFormRoundTrips) {
  const float nanF = FromBits<float>(0x7FC12345);
  const float negNanF = FromBits<float>(0xFFC00001);
  const double nanD = FromBits<double>(0x7FF8000000000ABCull);
  const CString text(L"Z\u00FCrich \u0416");
  const Bytes bytes = Store([&](CArchive& ar) {
    ar << static_cast<BYTE>(200) << static_cast<WORD>(65535) << static_cast<std::int16_t>(-32768)
       << std::int32_t{INT32_MIN} << std::uint32_t{UINT32_MAX} << std::int64_t{INT64_MIN}
       << std::uint64_t{UINT64_MAX} << 3.25f << nanF << negNanF << -0.0f << 1e-300 << nanD
       << text << CString() << kAboveBmp;
  });
  Load(bytes, [&](CArchive& ar) {
    BYTE b = 0;
    WORD w = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0, fNan = 0, fNegNan = 0, fZero = 0;
    double d = 0, dNan = 0;
    CString s1(L"x"), s2(L"x"), s3(L"x");
    ar >> b >> w >> i16 >> i32 >> u32 >> i64 >> u64 >> f >> fNan >> fNegNan >> fZero >> d >> dNan >>
        s1 >> s2 >> s3;
    EXPECT_EQ(b, 200);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(i16, -32768);
    EXPECT_EQ(i32, INT32_MIN);
    EXPECT_EQ(u32, UINT32_MAX);
    EXPECT_EQ(i64, INT64_MIN);
    EXPECT_EQ(u64, UINT64_MAX);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(Bits(fNan), 0x7FC12345u);
    EXPECT_EQ(Bits(fNegNan), 0xFFC00001u);
    EXPECT_EQ(Bits(fZero), 0x80000000u);
    EXPECT_EQ(d, 1e-300);
    EXPECT_EQ(Bits(dNan), 0x7FF8000000000ABCull);
    EXPECT_EQ(s1, text);
    EXPECT_TRUE(s2.IsEmpty());
    EXPECT_EQ(s3, kAboveBmp);
    EXPECT_EQ(s3.GetLength(), 3);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
  });
}

TEST_F(ArchiveTest, StringLengthForms) {
  struct Case {
    int length;
    Bytes prefix;  // after the Unicode mark
  };
  const std::vector<Case> cases = {
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {256, {0xFF, 0x00, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CString text;
    for (int i = 0; i < c.length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), 3 + c.prefix.size() + 2 * static_cast<std::size_t>(c.length));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{0xFF, 0xFE, 0xFF}));
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 3 + static_cast<long>(c.prefix.size())),
              c.prefix);
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_EQ(LoadString(bytes), text);
  }
}

TEST_F(ArchiveTest, StringLengthFunctions) {
  struct Case {
    ULONGLONG length;
    BOOL unicode;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {0, FALSE, {0x00}},
      {254, FALSE, {0xFE}},
      {255, FALSE, {0xFF, 0xFF, 0x00}},
      {65533, FALSE, {0xFF, 0xFD, 0xFF}},
      {65534, FALSE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0xFFFFFFFEull, FALSE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
      {0xFFFFFFFFull,
       FALSE,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {0, TRUE, {0xFF, 0xFE, 0xFF, 0x00}},
      {0x123456789ull,
       TRUE,
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x89, 0x67, 0x45, 0x23, 0x01, 0,
        0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.unicode ? " unicode" : " ansi"));
    const Bytes bytes = Store([&](CArchive& ar) { AfxWriteStringLength(ar, c.length, c.unicode); });
    EXPECT_EQ(bytes, c.bytes);
    Load(c.bytes, [&](CArchive& ar) {
      int charSize = 0;
      EXPECT_EQ(AfxReadStringLength(ar, charSize), c.length);
      EXPECT_EQ(charSize, c.unicode ? 2 : 1);
    });
  }
}

TEST_F(ArchiveTest, ReadsTheAnsiStringForm) {
  EXPECT_EQ(LoadString({0x04, 'A', 0x80, 0xE9, 'b'}), CString(L"A\u20AC\u00E9b"));
  EXPECT_EQ(LoadString({0x00}), CString());

  const Bytes longForm = Concat({{0xFF, 0x2C, 0x01}, Bytes(300, 'x')});
  EXPECT_EQ(LoadString(longForm), CString(L'x', 300));
}

TEST_F(ArchiveTest, LoneSurrogateIsKept) {
  const Bytes bytes = {0xFF, 0xFE, 0xFF, 2, 0x3D, 0xD8, 'z', 0};
  const CString s = LoadString(bytes);
  ASSERT_EQ(s.GetLength(), 2);
  EXPECT_EQ(static_cast<unsigned>(s[0]), 0xD83Du);
  EXPECT_EQ(s[1], L'z');
}

TEST_F(ArchiveTest, EndOfFileRaisesArchiveException) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<void(CArchive&)> load;
  };
  const auto read = [](auto value) {
    return [value](CArchive& ar) mutable { ar >> value; };
  };
  const std::vector<Case> cases = {
      {"BYTE", {}, read(BYTE{})},
      {"WORD", {1}, read(WORD{})},
      {"int16", {1}, read(std::int16_t{})},
      {"int32", {1, 2, 3}, read(std::int32_t{})},
      {"uint32", {1, 2, 3}, read(std::uint32_t{})},
      {"int64", {1, 2, 3, 4, 5, 6, 7}, read(std::int64_t{})},
      {"uint64", {1, 2, 3, 4, 5, 6, 7}, read(std::uint64_t{})},
      {"float", {1, 2, 3}, read(0.0f)},
      {"double", {1, 2, 3, 4, 5, 6, 7}, read(0.0)},
      {"string from nothing", {}, read(CString())},
      {"string with the mark only", {0xFF, 0xFE, 0xFF}, read(CString())},
      {"string with a cut 16-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0x01}, read(CString())},
      {"string shorter than its length", {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0}, read(CString())},
      {"string with half a character", {0xFF, 0xFE, 0xFF, 1, 'a'}, read(CString())},
      {"ANSI string shorter than its length", {0x03, 'a', 'b'}, read(CString())},
      // Lengths whose bytes fit 32 bits but not the file: refused before any allocation.
      {"ANSI string of 4 GB", {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 'a'}, read(CString())},
      {"string of 2G characters",
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
       read(CString())},
      {"string with a 64-bit length just fitting",
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0,
        0},
       read(CString())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes, [&](CArchive& ar) {
      try {
        c.load(ar);
        ADD_FAILURE() << "no exception";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      }
    });
  }
}

TEST_F(ArchiveTest, StringSizeBeyond32BitsRaisesOverflow) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Bytes unicode64 = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes ansi64 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<Case> cases = {
      {"2^31 characters", Concat({unicode64, {0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}, {'a', 0}})},
      {"2^32 bytes without the mark", Concat({ansi64, {0, 0, 0, 0, 1, 0, 0, 0}, {'a'}})},
      {"largest 64-bit length", Concat({unicode64, Bytes(8, 0xFF)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes, [&](CArchive& ar) {
      CString s;
      try {
        ar >> s;
        ADD_FAILURE() << "no exception";
      } catch (const COleException& e) {
        EXPECT_EQ(e.m_sc, VUMA_E_ARITHMETIC_OVERFLOW);
      }
    });
  }
}

TEST_F(ArchiveTest, ValuesAcrossTheBufferBoundary) {
  const Bytes bytes = Store([](CArchive& ar) {
    ar << static_cast<BYTE>(7);  // puts every later value off the 4-byte grid
    for (std::int32_t i = 0; i < 3000; ++i) ar << i * 7919;
    ar << CString(L'q', 5000);
  });
  ASSERT_EQ(bytes.size(), 1 + 3000 * 4 + 6 + 10000u);
  Load(bytes, [](CArchive& ar) {
    BYTE first = 0;
    ar >> first;
    EXPECT_EQ(first, 7);
    for (std::int32_t i = 0; i < 3000; ++i) {
      std::int32_t v = 0;
      ar >> v;
      ASSERT_EQ(v, i * 7919);
    }
    EXPECT_EQ(ar.GetBytesLeft(), 10006u);
    CString s;
    ar >> s;
    EXPECT_EQ(s, CString(L'q', 5000));
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    char rest[4];
    EXPECT_EQ(ar.Read(rest, 4), 0u);
  });
}

TEST_F(ArchiveTest, WrongDirectionRaises) {
  Load({1, 2, 3, 4}, [](CArchive& ar) {
    try {
      ar << std::int32_t{1};
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
  });
  Store([](CArchive& ar) {
    std::int32_t v = 0;
    try {
      ar >> v;
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
  });
}

TEST_F(ArchiveTest, UnclosedStoringArchiveWritesNothingMore) {
  CFile file;
  ASSERT_TRUE(file.Open(CString(m_path), CFile::modeCreate | CFile::modeWrite));
  {
    CArchive ar(&file, CArchive::store);
    ar << std::int32_t{1} << CString(L"kept in the buffer");
  }
  file.Close();
  EXPECT_EQ(file.GetLength(), 0u);
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(CString(m_path), status));
  EXPECT_EQ(status.m_size, 0u);
}

TEST_F(ArchiveTest, FailedWriteOfTheBufferKeepsTheEarlierFile) {
  const vumatest::FailingWrites guard(-1);  // turned on below, once the file is open
  vumatest::WriteFile(m_path, "earlier file");
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(m_path), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    vuma::fault::FailWritesAfter(5000);
    // The second buffer of 4096 bytes no longer fits.
    EXPECT_THROW(
        {
          for (std::int32_t i = 0; i < 2500; ++i) ar << i;
          ar.Close();
        },
        CFileException);
  }
  EXPECT_EQ(vumatest::ReadFile(m_path), "earlier file");
}

}  // namespace
