// The floating-point rectangle.
#include "vumamap/geometry/rect_f.h"

#include <utility>

VUMA_IMPLEMENT_SERIAL(CRectF, CObject, 0)

CRectF::CRectF() : left(0.0f), top(0.0f), right(0.0f), bottom(0.0f) {}

CRectF::CRectF(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

CRectF::CRectF(const CRectF& other)
    : CObject(), left(other.left), top(other.top), right(other.right), bottom(other.bottom) {}

CRectF::~CRectF() = default;

void CRectF::operator=(CRectF other) {
  left = other.left;
  top = other.top;
  right = other.right;
  bottom = other.bottom;
}

void CRectF::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

int CRectF::IsRectNull() const { return (left == 0.0f && top == 0.0f && bottom == 0.0f) ? 1 : 0; }

void CRectF::UnionRect(CRectF* a, CRectF* b) {
  const float l = b->left > a->left ? a->left : b->left;
  const float t = b->top > a->top ? a->top : b->top;
  const float r = a->right > b->right ? a->right : b->right;
  const float bo = a->bottom > b->bottom ? a->bottom : b->bottom;
  left = l;
  top = t;
  right = r;
  bottom = bo;
}

float CRectF::Width() const { return right - left; }

float CRectF::Height() const { return bottom - top; }
