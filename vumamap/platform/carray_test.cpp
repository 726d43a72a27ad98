#include "vumamap/platform/carray.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

CArray<int> Numbers(int count) {
  CArray<int> a;
  for (int i = 0; i < count; ++i) a.Add(i * 10);
  return a;
}

// Long enough that the text lives on the heap, so that a copy from a moved-from element
// shows as an empty string.
std::string LongText(int i) { return "element number " + std::to_string(i) + " of the list"; }

TEST(CArrayTest, IndexOutsideTheListRaisesInvalidArg) {
  struct Case {
    const char* name;
    std::function<void(CArray<int>&)> call;
  };
  const std::vector<Case> cases = {
      {"GetAt(-1)", [](CArray<int>& a) { a.GetAt(-1); }},
      {"GetAt(size)", [](CArray<int>& a) { a.GetAt(a.GetSize()); }},
      {"const GetAt(size)", [](CArray<int>& a) { std::as_const(a).GetAt(3); }},
      {"operator[](size)", [](CArray<int>& a) { a[3]; }},
      {"ElementAt(-1)", [](CArray<int>& a) { a.ElementAt(-1); }},
      {"SetAt(size)", [](CArray<int>& a) { a.SetAt(3, 1); }},
      {"RemoveAt(-1)", [](CArray<int>& a) { a.RemoveAt(-1); }},
      {"RemoveAt past the end", [](CArray<int>& a) { a.RemoveAt(2, 2); }},
      {"RemoveAt negative count", [](CArray<int>& a) { a.RemoveAt(0, -1); }},
      {"SetSize(-1)", [](CArray<int>& a) { a.SetSize(-1); }},
      {"SetAtGrow(-1)", [](CArray<int>& a) { a.SetAtGrow(-1, 1); }},
      {"InsertAt(-1)", [](CArray<int>& a) { a.InsertAt(-1, 1); }},
      {"InsertAt negative count", [](CArray<int>& a) { a.InsertAt(0, 1, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<int> a = Numbers(3);
    EXPECT_THROW(c.call(a), CInvalidArgException);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2], 20);
  }
  CArray<int> empty;
  EXPECT_THROW(empty.GetAt(0), CInvalidArgException);
}

TEST(CArrayTest, GetDataIsNullWithoutStorage) {
  CArray<int> a;
  EXPECT_EQ(a.GetData(), nullptr);
  a.Add(7);
  ASSERT_NE(a.GetData(), nullptr);
  EXPECT_EQ(a.GetData()[0], 7);
  a.RemoveAll();
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArrayTest, StorageGrowsByTheStep) {
  CArray<int> a;
  EXPECT_EQ(a.GetGrowBy(), 25);
  a.Add(1);
  EXPECT_EQ(a.GetAllocatedSize(), 25u);
  for (int i = 1; i < 25; ++i) a.Add(i);
  EXPECT_EQ(a.GetAllocatedSize(), 25u);
  a.Add(25);
  EXPECT_EQ(a.GetAllocatedSize(), 50u);

  CArray<int> b;
  b.SetSize(0, 100);
  EXPECT_EQ(b.GetGrowBy(), 100);
  b.Add(1);
  EXPECT_EQ(b.GetAllocatedSize(), 100u);
}

TEST(CArrayTest, SetSizeAllocatesLikeAdd) {
  CArray<int> a;
  a.SetSize(3);
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[2], 0);
  EXPECT_GE(a.GetAllocatedSize(), 25u);

  // Growing one element at a time through SetSize must not reallocate every time.
  CArray<int> b;
  int reallocations = 0;
  std::size_t allocated = b.GetAllocatedSize();
  for (int n = 1; n <= 10000; ++n) {
    b.SetSize(n);
    if (b.GetAllocatedSize() != allocated) {
      ++reallocations;
      allocated = b.GetAllocatedSize();
    }
  }
  EXPECT_LT(reallocations, 40);
}

TEST(CArrayTest, MillionAppendsReallocateLogarithmically) {
  CArray<int> a;
  int reallocations = 0;
  std::size_t allocated = a.GetAllocatedSize();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000000; ++i) {
    a.Add(i);
    if (a.GetAllocatedSize() != allocated) {
      ++reallocations;
      allocated = a.GetAllocatedSize();
    }
  }
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("1000000 appends: %.1f ms, %d reallocations\n", elapsed.count(), reallocations);
  EXPECT_LT(reallocations, 100);
  ASSERT_EQ(a.GetSize(), 1000000);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[999999], 999999);
}

TEST(CArrayTest, ValueFromTheArrayItselfSurvivesGrowth) {
  struct Case {
    const char* name;
    std::function<void(CArray<std::string>&)> call;
    int index;  // where the copy of element 0 must be afterwards
  };
  const std::vector<Case> cases = {
      {"Add", [](CArray<std::string>& a) { a.Add(a[0]); }, 25},
      {"SetAtGrow", [](CArray<std::string>& a) { a.SetAtGrow(30, a[0]); }, 30},
      {"InsertAt", [](CArray<std::string>& a) { a.InsertAt(1, a[0]); }, 1},
      {"Add moved", [](CArray<std::string>& a) { a.Add(std::move(a[0])); }, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<std::string> a;
    for (int i = 0; i < 25; ++i) a.Add(LongText(i));
    ASSERT_EQ(a.GetAllocatedSize(), static_cast<std::size_t>(a.GetSize()));
    c.call(a);
    EXPECT_EQ(a[c.index], LongText(0));
  }
}

TEST(CArrayTest, InsertRemoveAndSetAtGrow) {
  CArray<int> a = Numbers(3);  // 0 10 20
  a.InsertAt(1, 5, 2);
  a.InsertAt(a.GetSize(), 99);
  const std::vector<int> afterInsert = {0, 5, 5, 10, 20, 99};
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), afterInsert);
  a.RemoveAt(1, 2);
  a.RemoveAt(a.GetUpperBound());
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 10, 20}));
  a.SetAtGrow(5, 7);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 10, 20, 0, 0, 7}));
  a.InsertAt(8, 1);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 10, 20, 0, 0, 7, 0, 0, 1}));
}

TEST(CArrayTest, CopyAndAppend) {
  CArray<int> a = Numbers(3);
  CArray<int> b;
  b.Add(1);
  b.Copy(a);
  EXPECT_EQ(std::vector<int>(b.begin(), b.end()), (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(b.Append(a), 3);
  EXPECT_EQ(std::vector<int>(b.begin(), b.end()), (std::vector<int>{0, 10, 20, 0, 10, 20}));
  b.Copy(b);
  EXPECT_EQ(b.GetSize(), 6);

  // Appending a full list to itself must read the elements from before the growth.
  CArray<std::string> s;
  for (int i = 0; i < 25; ++i) s.Add(LongText(i));
  EXPECT_EQ(s.Append(s), 25);
  ASSERT_EQ(s.GetSize(), 50);
  EXPECT_EQ(s[25], LongText(0));
  EXPECT_EQ(s[49], LongText(24));
}

}  // namespace
