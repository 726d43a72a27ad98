// CArray: the platform's dynamic array. An index outside the list raises
// CInvalidArgException. Storage grows by the array's grow-by step (the first allocation
// takes at least that many elements), and by half the current size once that is larger,
// so that appending n elements costs O(n) whatever the step.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "vumamap/platform/exceptions.h"

template <class TYPE>
class CArray {
 public:
  CArray() = default;

  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }
  int GetGrowBy() const { return m_nGrowBy; }
  std::size_t GetAllocatedSize() const { return m_data.capacity(); }

  // Resizes to nNewSize elements (new ones value-initialised) and sets the grow-by step
  // when nGrowBy is not -1. A negative size raises CInvalidArgException.
  void SetSize(int nNewSize, int nGrowBy = -1) {
    if (nNewSize < 0) throw CInvalidArgException("negative array size");
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
      RemoveAll();
      return;
    }
    Grow(static_cast<std::size_t>(nNewSize));
    m_data.resize(static_cast<std::size_t>(nNewSize));
  }

  // Empties the list and frees its storage.
  void RemoveAll() { std::vector<TYPE>().swap(m_data); }
  void FreeExtra() { m_data.shrink_to_fit(); }

  const TYPE& GetAt(int i) const { return m_data[Check(i)]; }
  TYPE& GetAt(int i) { return m_data[Check(i)]; }
  TYPE& ElementAt(int i) { return m_data[Check(i)]; }
  void SetAt(int i, const TYPE& value) { m_data[Check(i)] = value; }
  const TYPE& operator[](int i) const { return GetAt(i); }
  TYPE& operator[](int i) { return GetAt(i); }

  // The first element, the others following contiguously; null while there is no storage.
  TYPE* GetData() { return m_data.capacity() ? m_data.data() : nullptr; }
  const TYPE* GetData() const { return m_data.capacity() ? m_data.data() : nullptr; }

  int Add(const TYPE& value) { return Append1(value); }
  int Add(TYPE&& value) { return Append1(std::move(value)); }

  // Sets element i, enlarging the list first when i is past its end.
  void SetAtGrow(int i, const TYPE& value) {
    if (i < 0) throw CInvalidArgException("negative array index");
    const auto index = static_cast<std::size_t>(i);
    if (index < m_data.size()) {
      m_data[index] = value;
      return;
    }
    GrowKeeping(index + 1, value, [this, index](auto&& v) {
      m_data.resize(index + 1);
      m_data[index] = std::forward<decltype(v)>(v);
    });
  }

  // Inserts nCount copies before element i; i may be the size (append). A negative i or
  // count raises CInvalidArgException; an i past the end pads with value-initialised ones.
  void InsertAt(int i, const TYPE& value, int nCount = 1) {
    if (i < 0 || nCount < 0) throw CInvalidArgException("negative array index");
    const auto index = static_cast<std::size_t>(i);
    const auto count = static_cast<std::size_t>(nCount);
    GrowKeeping(std::max(index, m_data.size()) + count, value, [this, index, count](auto&& v) {
      if (index > m_data.size()) m_data.resize(index);
      m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(index), count, v);
    });
  }

  void RemoveAt(int i, int nCount = 1) {
    if (nCount < 0 || i < 0 || static_cast<std::size_t>(i) + static_cast<std::size_t>(nCount) >
                                   m_data.size())
      throw CInvalidArgException("array index out of range");
    m_data.erase(m_data.begin() + i, m_data.begin() + i + nCount);
  }

  void Copy(const CArray& src) {
    if (this == &src) return;
    RemoveAll();
    Reserve(src.m_data.size());
    m_data = src.m_data;
  }

  int Append(const CArray& src) {
    const int first = GetSize();
    const std::size_t count = src.m_data.size();
    Grow(m_data.size() + count);
    // By index: src may be this list, whose first `count` elements stay where they are.
    for (std::size_t k = 0; k < count; ++k) m_data.push_back(src.m_data[k]);
    return first;
  }

  // Range access for the library's own walks.
  typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
  typename std::vector<TYPE>::iterator end() { return m_data.end(); }
  typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
  typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

 private:
  std::size_t Check(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_data.size())
      throw CInvalidArgException("array index out of range");
    return static_cast<std::size_t>(i);
  }

  void Reserve(std::size_t needed) {
    if (needed > m_data.capacity()) m_data.reserve(needed);
  }

  // Makes room for `needed` elements: at least the grow-by step more than now, and half
  // the current size more once that is larger.
  void Grow(std::size_t needed) {
    const std::size_t cap = m_data.capacity();
    if (needed <= cap) return;
    const std::size_t step = std::max<std::size_t>(static_cast<std::size_t>(std::max(m_nGrowBy, 1)),
                                                   cap / 2);
    m_data.reserve(std::max(needed, cap + step));
  }

  template <class Value>
  int Append1(Value&& value) {
    GrowKeeping(m_data.size() + 1, std::forward<Value>(value),
                [this](auto&& v) { m_data.push_back(std::forward<decltype(v)>(v)); });
    return GetSize() - 1;
  }

  // Grows for `needed` elements, then hands `value` to `put`. When growing moves the
  // elements, `value` is taken out first, as it may be one of them.
  template <class Value, class Put>
  void GrowKeeping(std::size_t needed, Value&& value, Put put) {
    if (needed <= m_data.capacity()) {
      put(std::forward<Value>(value));
      return;
    }
    TYPE kept(std::forward<Value>(value));
    Grow(needed);
    put(std::move(kept));
  }

  std::vector<TYPE> m_data;
  int m_nGrowBy = 25;
};
