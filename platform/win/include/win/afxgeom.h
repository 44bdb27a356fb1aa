// CPoint, CSize and CRect: the MFC geometry classes over POINT, SIZE and RECT.
#pragma once

#include "win/windef.h"

// Adds constructors, arithmetic and comparison to the plain SIZE, POINT and RECT structures, with
// no data members of their own, so the objects convert to and from the plain forms freely.
// Rectangles are half-open: left and top belong to them, right and bottom do not. The free
// functions at the end take plain RECT pointers and mostly borrow the CRect methods, so both
// routes follow the same rules for empty, touching and overlapping rectangles.
class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  constexpr CSize(SIZE s) : SIZE(s) {}
  constexpr bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  // An exact match for two CSize operands. With the SIZE version alone, C++20 could convert either
  // side and find the comparison ambiguous.
  constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  constexpr CSize operator+(SIZE o) const { return {cx + o.cx, cy + o.cy}; }
  constexpr CSize operator-(SIZE o) const { return {cx - o.cx, cy - o.cy}; }
  void SetSize(int x, int y) { cx = x; cy = y; }
};

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
  constexpr CPoint(POINT p) : POINT(p) {}
  // Unpacks mouse message coordinates as signed 16-bit halves, x low and y high: 0xFFFB000A gives
  // (10, -5). Being explicit, it stops a plain number from turning into a point unnoticed.
  constexpr explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
  void SetPoint(int x_, int y_) { x = x_; y = y_; }
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void Offset(SIZE s) { Offset(s.cx, s.cy); }
  constexpr bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  constexpr CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
  constexpr CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
  constexpr CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
  // The distance between two points is a CSize, while subtracting a SIZE gives a point: (7, 9) -
  // (2, 4) is the size (5, 5).
  constexpr CSize operator-(POINT p) const { return {x - p.x, y - p.y}; }
  constexpr CPoint operator-() const { return {-x, -y}; }
  CPoint& operator+=(SIZE s) { Offset(s); return *this; }
  CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
  CPoint& operator+=(POINT p) { Offset(p); return *this; }
  CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}
  constexpr CRect(const RECT* r) : RECT(*r) {}
  // The second argument's type decides its meaning: from (10, 20), a SIZE of (30, 40) ends at (40,
  // 60), but a POINT of (30, 40) is itself the far corner.
  constexpr CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  constexpr CRect(POINT tl, POINT br) : RECT{tl.x, tl.y, br.x, br.y} {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  // Returns a live view of left and top, relying on them lying together like a POINT's x and y.
  // Writing through it moves one corner and so resizes the rectangle.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  // Halves round toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Reversed edges count as empty too. Empty is wider than null: (5, 5, 5, 5) is empty but not
  // null.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT r) { *static_cast<RECT*>(this) = *r; }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Moves both opposite edges, so the width grows by twice dx: 10 to 20 inflated by 2 becomes 8 to
  // 22.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  // The right edge must be set first because Width() still needs the old left: 10 to 30 moved to
  // 100 gives 100 to 120.
  void MoveToX(int x) { right = x + Width(); left = x; }
  void MoveToY(int y) { bottom = y + Height(); top = y; }
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  void NormalizeRect() {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }
  // Both return false (and an empty rectangle) when the result is empty.
  bool IntersectRect(LPCRECT a, LPCRECT b) {
    // The arguments are worked out before SetRect stores anything, so `a` or `b` may be this very
    // rectangle.
    SetRect(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
            a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom);
    // Rectangles that merely touch end up here: 0 to 10 and 10 to 20 meet with left and right both
    // 10. Zeroing avoids leaving reversed edges behind.
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }
  bool UnionRect(LPCRECT a, LPCRECT b) {
    CRect ra(a), rb(b);
    // An empty operand is ignored instead of stretching the result to its position. If both are
    // empty, the coordinates of `b` are kept as they are.
    if (ra.IsRectEmpty()) { *this = rb; return !IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return true; }
    SetRect(a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
            a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom);
    return true;
  }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
  constexpr bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  // The cast selects the RECT overload; without it this operator would call itself endlessly.
  constexpr bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
  CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
  CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
  CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
  CRect operator&(const RECT& o) const { CRect r; r.IntersectRect(this, &o); return r; }
  CRect operator|(const RECT& o) const { CRect r; r.UnionRect(this, &o); return r; }
};

// Free functions of the same family.
inline BOOL SetRect(LPRECT r, int l, int t, int rr, int b) { *r = RECT{l, t, rr, b}; return TRUE; }
inline BOOL SetRectEmpty(LPRECT r) { *r = RECT{0, 0, 0, 0}; return TRUE; }
inline BOOL PtInRect(const RECT* r, POINT p) { return CRect(r).PtInRect(p) ? TRUE : FALSE; }
// The cast relies on CRect having the layout of RECT, so do not add data members or virtual
// functions to CRect.
inline BOOL OffsetRect(LPRECT r, int dx, int dy) { static_cast<CRect*>(r)->OffsetRect(dx, dy); return TRUE; }
inline BOOL InflateRect(LPRECT r, int dx, int dy) { static_cast<CRect*>(r)->InflateRect(dx, dy); return TRUE; }
inline BOOL IsRectEmpty(const RECT* r) { return CRect(r).IsRectEmpty() ? TRUE : FALSE; }
inline BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  return static_cast<CRect*>(out)->IntersectRect(a, b) ? TRUE : FALSE;
}
inline BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
  return static_cast<CRect*>(out)->UnionRect(a, b) ? TRUE : FALSE;
}
inline BOOL EqualRect(const RECT* a, const RECT* b) { return CRect(a) == *b ? TRUE : FALSE; }
inline BOOL CopyRect(LPRECT d, const RECT* s) { *d = *s; return TRUE; }
