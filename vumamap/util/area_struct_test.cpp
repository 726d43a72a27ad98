#include "vumamap/util/area_struct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/file.h"

namespace {

using vumatest::Code;

TEST(AreaStructTest, NewHoldsNoCode) {
  CAreaStruct a;
  for (int i = 0; i < CAreaStruct::MAX_LEVELS; ++i) EXPECT_EQ(AREA_NO_CODE, a.GetCode(i));
  EXPECT_EQ(-99999999, AREA_NO_CODE);
  EXPECT_EQ(0, a.GetLevel());
  EXPECT_EQ(0, a.GetLevelWithLeadingZeros());
  EXPECT_EQ(L"", a.GetAreasStr().wstr());
  EXPECT_EQ(L"", a.GetURL().wstr());
}

TEST(AreaStructTest, IndexChecks) {
  CAreaStruct a;
  EXPECT_THROW(a.GetCode(-1), CInvalidArgException);
  EXPECT_THROW(a.GetCode(8), CInvalidArgException);
  EXPECT_THROW(a.SetCode(8, 1), CInvalidArgException);
  EXPECT_THROW(a.SetCode(-1, 1), CInvalidArgException);
  EXPECT_EQ(CAreaStruct(), a);
}

TEST(AreaStructTest, Equality) {
  EXPECT_EQ(Code({1, 2}), Code({1, 2}));
  EXPECT_NE(Code({1, 2}), Code({1, 3}));
  EXPECT_NE(Code({1}), Code({1, 2}));
  CAreaStruct copy = Code({5, 7});
  CAreaStruct assigned;
  assigned = copy;
  EXPECT_TRUE(assigned == copy);
  EXPECT_FALSE(assigned != copy);
}

TEST(AreaStructTest, Levels) {
  EXPECT_EQ(1, Code({37}).GetLevel());
  EXPECT_EQ(1, Code({37}).GetLevelWithLeadingZeros());
  EXPECT_EQ(2, Code({37, 1}).GetLevel());
  // A gap: depth stops at it, the deepest set level is after it.
  const CAreaStruct gap = Code({37, AREA_NO_CODE, 4});
  EXPECT_EQ(1, gap.GetLevel());
  EXPECT_EQ(3, gap.GetLevelWithLeadingZeros());
  const CAreaStruct top = Code({AREA_NO_CODE, 2});
  EXPECT_EQ(0, top.GetLevel());
  EXPECT_EQ(2, top.GetLevelWithLeadingZeros());
  EXPECT_EQ(8, Code({1, 2, 3, 4, 5, 6, 7, 8}).GetLevel());
  EXPECT_EQ(8, Code({1, 2, 3, 4, 5, 6, 7, 8}).GetLevelWithLeadingZeros());
  EXPECT_EQ(1, Code({0}).GetLevel());  // 0 is a code
}

TEST(AreaStructTest, AreasStrAndUrl) {
  EXPECT_EQ(L"37 1", Code({37, 1}).GetAreasStr().wstr());
  EXPECT_EQ(L"5", Code({5}).GetAreasStr().wstr());
  EXPECT_EQ(L"37 -99999999 4", Code({37, AREA_NO_CODE, 4}).GetAreasStr().wstr());
  EXPECT_EQ(L"-5 0", Code({-5, 0}).GetAreasStr().wstr());
  EXPECT_EQ(L"37/1", Code({37, 1}).GetURL().wstr());
  EXPECT_EQ(L"37/x/4", Code({37, AREA_NO_CODE, 4}).GetURL().wstr());
  EXPECT_EQ(L"-2147483648 2147483647",
            Code({INT32_MIN, INT32_MAX}).GetAreasStr().wstr());
}

TEST(AreaStructTest, AreasStrReadsBackAsTheMapReaderReadsIt) {
  // The map reader: GetToken(" ,") until empty, IsNumeric, the low 32 bits of Val.
  for (const CAreaStruct& a : {Code({37, 1}), Code({37, AREA_NO_CODE, 4}), Code({0}),
                               Code({INT32_MIN, INT32_MAX, -1, 1, 2, 3, 4, 5})}) {
    CVUMAString text = a.GetAreasStr();
    CAreaStruct b;
    for (int k = 0;; ++k) {
      CVUMAString token = text.GetToken(L" ,");
      if (token.IsEmpty()) break;
      ASSERT_TRUE(token.IsNumeric());
      b.SetCode(k, static_cast<LONG>(static_cast<std::uint32_t>(token.Val())));
    }
    EXPECT_EQ(a, b) << a.GetAreasStr().ToUtf8();
  }
}

TEST(AreaStructTest, StrictOrder) {
  EXPECT_LT(Code({1}), Code({2}));
  EXPECT_FALSE(Code({2}) < Code({1}));
  EXPECT_FALSE(Code({1}) < Code({1}));
  EXPECT_LT(Code({1}), Code({1, 0}));  // no code before any code
  EXPECT_LT(Code({1, 5}), Code({2}));
  EXPECT_LT(Code({-5}), Code({3}));
  // No code comes first even against a code below -99999999.
  EXPECT_LT(CAreaStruct(), Code({INT32_MIN}));
  EXPECT_FALSE(Code({INT32_MIN}) < CAreaStruct());
  EXPECT_LT(Code({1, AREA_NO_CODE, 3}), Code({1, INT32_MIN}));

  std::vector<CAreaStruct> v = {Code({3}), Code({1, 2}), Code({1}), CAreaStruct(),
                                Code({2}), Code({1, 1}), Code({INT32_MIN})};
  std::sort(v.begin(), v.end());
  const std::vector<CAreaStruct> expected = {CAreaStruct(), Code({INT32_MIN}), Code({1}),
                                             Code({1, 1}),  Code({1, 2}),      Code({2}),
                                             Code({3})};
  EXPECT_EQ(expected, v);
  // Irreflexive and asymmetric over every pair.
  for (const auto& a : v) {
    EXPECT_FALSE(a < a);
    for (const auto& b : v) EXPECT_FALSE(a < b && b < a);
  }
}

class AreaStructFileTest : public ::testing::Test {
 protected:
  vumatest::TempDir m_dir;
};

TEST_F(AreaStructFileTest, SerializeRoundTripAndByteForm) {
  const std::string path = m_dir.Path("codes.bin");
  const CAreaStruct a = Code({37, 1, AREA_NO_CODE, -2});
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    CAreaStruct copy = a;
    copy.Serialize(ar);
    ar.Close();
    file.Close();
  }
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeRead));
    EXPECT_EQ(32u, file.GetLength());
    unsigned char bytes[32];
    ASSERT_EQ(32u, file.Read(bytes, 32));
    EXPECT_EQ(37, bytes[0]);
    EXPECT_EQ(0, bytes[1]);
    EXPECT_EQ(1, bytes[4]);
    // -99999999 = 0xFA0A1F01, little-endian
    EXPECT_EQ(0x01, bytes[8]);
    EXPECT_EQ(0x1F, bytes[9]);
    EXPECT_EQ(0x0A, bytes[10]);
    EXPECT_EQ(0xFA, bytes[11]);
    EXPECT_EQ(0xFE, bytes[12]);
    EXPECT_EQ(0xFF, bytes[15]);
  }
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    CAreaStruct b;
    b.Serialize(ar);
    EXPECT_EQ(a, b);
  }
}

TEST_F(AreaStructFileTest, ShortArchiveRaisesAndLeavesTheCode) {
  const std::string path = m_dir.Path("short.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeWrite));
    const unsigned char bytes[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    file.Write(bytes, sizeof bytes);
    file.Close();
  }
  CFile file;
  ASSERT_TRUE(file.Open(CString(path), CFile::modeRead));
  CArchive ar(&file, CArchive::load);
  CAreaStruct b = Code({9});
  EXPECT_THROW(b.Serialize(ar), CArchiveException);
  EXPECT_EQ(Code({9}), b);
}

}  // namespace
