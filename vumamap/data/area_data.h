// CAreaData: one area's record of a map data file: its area code and one value per
// variable, then the calculated slot. A missing value is NO_VALUE.
#pragma once

#include "vumamap/platform/carray.h"
#include "vumamap/platform/object.h"
#include "vumamap/util/area_struct.h"

namespace vuma::data {
class RecordIndex;
}

// The missing value, the most negative finite double; always tested by exact equality.
constexpr double NO_VALUE = -1.7976931348623157e308;

class VUMAMAP_API CAreaData : public CObject {
  VUMA_DECLARE_SERIAL(CAreaData)

 public:
  CAreaData();
  explicit CAreaData(const CAreaStruct& area);
  CAreaData(const CAreaData& rec);
  ~CAreaData() override;
  void operator=(const CAreaData& rec);

  // 1 when the codes are equal and each value of this record equals the value at the same
  // position of rec (exactly; rec may hold more).
  int operator==(const CAreaData& rec) const;

  const CAreaStruct& GetArea() const { return m_area; }
  void SetArea(const CAreaStruct& area);
  // Position i of the value list; an index outside it raises CInvalidArgException.
  double GetValue(int i) const { return m_aValues.GetAt(i); }
  void SetValue(int i, double value) { m_aValues.SetAt(i, value); }
  int GetNumValues() const { return m_aValues.GetSize(); }
  // Resizes the value list; new positions hold 0.0.
  void SetNumValues(int n) { m_aValues.SetSize(n); }

 protected:
  CAreaStruct m_area;
  CArray<double> m_aValues;

 private:
  friend class vuma::data::RecordIndex;
  // The index of the data object that holds this record, told when the code changes; never
  // copied.
  vuma::data::RecordIndex* m_pIndex = nullptr;
};
