// CRectF and tagVUMAPOINTF: the floating-point rectangle and point in which map coordinates
// are held before they become integer drawing coordinates. A CRectF may be inverted; the
// map model keeps bounds with top as the greatest y.
#pragma once

#include "vumamap/platform/object.h"

struct VUMAMAP_API tagVUMAPOINTF {
  float x;
  float y;
};

class VUMAMAP_API CRectF : public CObject {
  VUMA_DECLARE_SERIAL(CRectF)

 public:
  CRectF();  // all four coordinates 0
  CRectF(float l, float t, float r, float b);
  CRectF(const CRectF& other);
  ~CRectF() override;
  // Takes the rectangle by value; assignments do not chain.
  void operator=(CRectF other);

  // Exchanges left and right when left is greater, and top and bottom when top is greater.
  void NormalizeRect();
  // 1 when left, top and bottom are all exactly 0; right is not consulted.
  int IsRectNull() const;
  // Smallest left and top, greatest right and bottom of a and b; on a tie, or when a value
  // does not compare, b's is taken. This rectangle may be a or b.
  void UnionRect(CRectF* a, CRectF* b);
  float Width() const;
  float Height() const;

  float left;
  float top;
  float right;
  float bottom;
};
