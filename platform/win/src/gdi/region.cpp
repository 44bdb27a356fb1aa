// Regions as y-x banded rectangle lists, combined band by band, and the
// region calls (CreateXxxRgn, CombineRgn, PtInRegion, ...). Exact at pixel
// level: a pixel belongs to a shape when its centre lies inside.
#include <algorithm>
#include <climits>
#include <cmath>

#include "gdi/gdi_internal.h"

namespace gdi {

namespace {

// Spans of one band: sorted, disjoint [x0, x1) pairs flattened.
using Spans = std::vector<int>;

// Sweeps both edge lists from left to right: each edge flips whether the sweep is inside a or b,
// and an edge goes out where the combined state changes. For RGN_DIFF, {0, 10} and {5, 15} give
// {0, 5}.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
  Spans out;
  size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  auto take = [&]() {
    switch (mode) {
      case RGN_AND: return inA && inB;
      case RGN_OR: return inA || inB;
      case RGN_XOR: return inA != inB;
      case RGN_DIFF: return inA && !inB;
      default: return inA;
    }
  };
  while (i < a.size() || j < b.size()) {
    // A list that has run out reads as INT_MAX, so the minimum comes from the other one. Real
    // edges must stay below INT_MAX.
    int xa = i < a.size() ? a[i] : INT_MAX;
    int xb = j < b.size() ? b[j] : INT_MAX;
    int x = std::min(xa, xb);
    // An edge found in both lists flips both states before take() is asked. RGN_OR of {0, 5} and
    // {5, 10} therefore stays inside at 5 and gives {0, 10}.
    if (xa == x) { inA = !inA; ++i; }
    if (xb == x) { inB = !inB; ++j; }
    bool now = take();
    if (now != inOut) {
      if (!now && !out.empty() && out.back() == x) {
        out.pop_back();  // zero-width span
      } else {
        out.push_back(x);
      }
      inOut = now;
    }
  }
  return out;
}

// Appends bands to `out` and keeps the list canonical. Bands must arrive from top to bottom
// without overlap; the rectangles from lastStart on form the latest band, the one that may still
// grow.
struct BandWriter {
  std::vector<RECT>* out;
  int lastTop = 0, lastBottom = INT_MIN;
  size_t lastStart = 0;
  void Add(int top, int bottom, const Spans& sp) {
    // A skipped band leaves lastBottom alone, so the next band below the gap does not match it and
    // starts afresh.
    if (sp.empty() || top >= bottom) return;
    // Merge with the band above when it touches and has the same spans.
    if (lastBottom == top && out->size() - lastStart == sp.size() / 2) {
      // Equal edges mean the band above can simply be extended: rows 0 and 1 that both hold {2, 8}
      // become one rectangle from y 0 to 2. Region equality depends on this.
      bool same = true;
      for (size_t k = 0; k < sp.size() / 2 && same; ++k) {
        const RECT& r = (*out)[lastStart + k];
        same = r.left == sp[2 * k] && r.right == sp[2 * k + 1];
      }
      if (same) {
        for (size_t k = lastStart; k < out->size(); ++k) (*out)[k].bottom = bottom;
        lastBottom = bottom;
        return;
      }
    }
    lastStart = out->size();
    for (size_t k = 0; k + 1 < sp.size(); k += 2) out->push_back(RECT{sp[k], top, sp[k + 1], bottom});
    lastTop = top;
    lastBottom = bottom;
  }
};

// Walks a region's bands; Spans at row y (y non-decreasing across calls).
struct BandReader {
  // Borrowed, so the list must outlive the reader and must not change while it is read.
  const std::vector<RECT>& r;
  size_t pos = 0;
  Spans At(int y) {
    while (pos < r.size() && r[pos].bottom <= y) ++pos;
    Spans sp;
    // A row in a gap between bands, or below the last one, yields empty spans.
    if (pos < r.size() && r[pos].top <= y) {
      for (size_t k = pos; k < r.size() && r[k].top == r[pos].top; ++k) {
        sp.push_back(r[k].left);
        sp.push_back(r[k].right);
      }
    }
    return sp;
  }
};

}  // namespace

// An empty or inverted rectangle leaves the region empty, so no rectangle without area enters the
// list.
void Region::SetRect(const RECT& r) {
  rects_.clear();
  if (r.right > r.left && r.bottom > r.top) rects_.push_back(r);
}

// Bands are sorted by y, so the first and last rectangles give top and bottom; left and right need
// the whole list.
RECT Region::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b{INT_MAX, rects_.front().top, INT_MIN, rects_.back().bottom};
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_) {
    // Rectangles are ordered by top, so none further on can hold this row. Right and bottom are
    // exclusive: 0 to 10 holds 9 but not 10.
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

bool Region::Intersects(const RECT& q) const {
  for (const RECT& r : rects_) {
    if (r.top >= q.bottom) break;
    if (r.bottom > q.top && r.right > q.left && r.left < q.right) return true;
  }
  return false;
}

// Moving every rectangle by the same amount keeps the order and the bands, so nothing is rebuilt.
void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

// Comparing lists amounts to comparing pixels only while both are canonical, as BandWriter leaves
// them.
bool Region::operator==(const Region& o) const {
  if (rects_.size() != o.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT &a = rects_[i], &b = o.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

// Cuts the y axis at every top and bottom of both regions. Inside a strip neither input changes,
// so sampling its first row is enough: y 0 to 10 with 5 to 15 gives the strips 0-5, 5-10 and
// 10-15. The result is built apart from a and b, so a caller may assign it to either.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<int> ys;
  for (const RECT& r : a.rects_) { ys.push_back(r.top); ys.push_back(r.bottom); }
  for (const RECT& r : b.rects_) { ys.push_back(r.top); ys.push_back(r.bottom); }
  // BandReader only moves forward, so the cuts must ascend.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  BandWriter w{&out.rects_};
  BandReader ra{a.rects_}, rb{b.rects_};
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    w.Add(ys[k], ys[k + 1], CombineSpans(ra.At(ys[k]), rb.At(ys[k]), mode));
  }
  return out;
}

// rows[i] holds the flattened spans of pixel row y0 + i, already sorted and disjoint. Equal
// neighbouring rows collapse into one rectangle.
Region Region::FromRows(int y0, const std::vector<std::vector<int>>& rows) {
  Region out;
  BandWriter w{&out.rects_};
  for (size_t i = 0; i < rows.size(); ++i) w.Add(y0 + static_cast<int>(i), y0 + static_cast<int>(i) + 1, rows[i]);
  return out;
}

// Gives one span per row from t on, or no rows for an empty or oversized box. ew and eh are full
// corner diameters: a 4 x 4 box with both at 4 gives {1, 3} for its first row and {0, 4} for its
// second.
std::vector<RowSpan> RoundRectRows(int l, int t, int r, int b, int ew, int eh) {
  std::vector<RowSpan> rows;
  constexpr long long kMaxSide = 1 << 16;  // larger shapes are refused, not allocated
  // Widened before subtracting, since the difference of two ints can overflow an int.
  if (r <= l || b <= t || static_cast<long long>(r) - l > kMaxSide || static_cast<long long>(b) - t > kMaxSide)
    return rows;
  rows.resize(static_cast<size_t>(b - t));
  double w = r - l, h = b - t;
  // Radii stop at half a side, where the corners meet and the shape becomes an ellipse.
  double rx = std::clamp(ew / 2.0, 0.0, w / 2), ry = std::clamp(eh / 2.0, 0.0, h / 2);
  for (int y = t; y < b; ++y) {
    double yc = y + 0.5;
    double inset = 0;
    if (rx > 0 && ry > 0) {
      bool corner = false;
      double cy = 0;
      if (yc < t + ry) { cy = t + ry; corner = true; }
      else if (yc > b - ry) { cy = b - ry; corner = true; }
      if (corner) {
        // d is the row's height from the corner's centre as a fraction of ry; the ellipse equation
        // then gives the half width rx * sqrt(1 - d * d).
        double d = (yc - cy) / ry;
        double k = 1 - d * d;
        if (k <= 0) { rows[static_cast<size_t>(y - t)] = RowSpan{0, 0}; continue; }
        inset = rx - rx * std::sqrt(k);
      }
    }
    // Pixels whose centres lie in [l + inset, r - inset].
    int x0 = static_cast<int>(std::ceil(l + inset - 0.5));
    int x1 = static_cast<int>(std::floor(r - inset - 0.5)) + 1;
    rows[static_cast<size_t>(y - t)] = RowSpan{x0, x1};
  }
  return rows;
}

// Scanline fill: each row is cut along its pixel centres, the crossings are sorted by x and paired
// into spans by the winding or the alternate rule. (*rows)[i] belongs to y = *top + i; fewer than
// three points give no rows.
void PolygonRows(const POINT* pts, int count, bool winding, int* top, std::vector<std::vector<int>>* rows) {
  rows->clear();
  if (count < 3) { *top = 0; return; }
  int ymin = INT_MAX, ymax = INT_MIN;
  for (int i = 0; i < count; ++i) {
    ymin = std::min(ymin, static_cast<int>(pts[i].y));
    ymax = std::max(ymax, static_cast<int>(pts[i].y));
  }
  *top = ymin;
  if (ymax <= ymin || static_cast<long long>(ymax) - ymin > 1 << 16) return;
  rows->resize(static_cast<size_t>(ymax - ymin));
  std::vector<std::pair<double, int>> xs;
  for (int y = ymin; y < ymax; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      POINT a = pts[i], b = pts[(i + 1) % count];
      // A level edge never crosses a row's centre line, and would divide by zero below.
      if (a.y == b.y) continue;
      // The direction must be taken before the swap, which puts the upper end in a.
      int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      if (yc < a.y || yc >= b.y) continue;
      double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      xs.emplace_back(x, dir);
    }
    std::sort(xs.begin(), xs.end());
    std::vector<int>& row = (*rows)[static_cast<size_t>(y - ymin)];
    int wind = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
      // Alternate: inside after an odd number of crossings. Winding: inside while the sum is not
      // zero, so two nested squares drawn the same way (1, 2, 1, 0) fill without a hole.
      bool inside = winding ? wind != 0 : (k % 2) == 1;
      wind += xs[k].second;
      bool insideAfter = winding ? wind != 0 : (k % 2) == 0;
      if (!inside && insideAfter) {
        // First pixel whose centre is at or right of the crossing: 2.5 gives 2, 2.6 gives 3. Ends
        // use the same rounding, so shapes sharing an edge neither overlap nor leave a gap.
        row.push_back(static_cast<int>(std::ceil(xs[k].first - 0.5)));
      } else if (inside && !insideAfter) {
        int x1 = static_cast<int>(std::ceil(xs[k].first - 0.5));
        // The span covers no pixel centre, so its start is taken back.
        if (x1 <= row.back()) row.pop_back();
        else row.push_back(x1);
      }
    }
    if (row.size() % 2) row.pop_back();
    // Merge touching spans so the row is canonical.
    std::vector<int> merged;
    for (size_t k = 0; k + 1 < row.size(); k += 2) {
      if (!merged.empty() && row[k] <= merged.back()) merged.back() = std::max(merged.back(), row[k + 1]);
      else { merged.push_back(row[k]); merged.push_back(row[k + 1]); }
    }
    row.swap(merged);
  }
}

namespace {

HRGN NewRegion(Region r) {
  auto* obj = new HRGN__;
  obj->rgn = std::move(r);
  Register(obj, obj);
  return obj;
}

// The corners may come in any order; they are sorted first because RoundRectRows refuses an
// inverted box.
Region RoundRectRegion(int l, int t, int r, int b, int ew, int eh) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  std::vector<RowSpan> rows = RoundRectRows(l, t, r, b, ew, eh);
  std::vector<std::vector<int>> spans(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].x1 > rows[i].x0) spans[i] = {rows[i].x0, rows[i].x1};
  return Region::FromRows(t, spans);
}

// Null when the handle is not a region. The pointer leads into the object, which keeps ownership.
Region* RgnOf(HRGN h) {
  HRGN__* o = LookupAs<HRGN__>(h, Kind::Region);
  return o ? &o->rgn : nullptr;
}

}  // namespace

std::vector<RECT> GetRegionRects(HRGN rgn) {
  Region* r = RgnOf(rgn);
  return r ? r->Rects() : std::vector<RECT>{};
}

}  // namespace gdi

using gdi::Region;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return gdi::NewRegion(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// An ellipse is a rounded rectangle whose corner diameters equal its sides.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return gdi::NewRegion(gdi::RoundRectRegion(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
  return gdi::NewRegion(gdi::RoundRectRegion(left, top, right, bottom, std::abs(ew), std::abs(eh)));
}

// Zero to two points give an empty region, not null. Any mode but WINDING fills by the alternate
// rule.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  int top = 0;
  std::vector<std::vector<int>> rows;
  gdi::PolygonRows(points, count, fillMode == WINDING, &top, &rows);
  return gdi::NewRegion(Region::FromRows(top, rows));
}

// dest must already be a region and may also be a source. src2 is looked up only when the mode is
// not RGN_COPY, so a copy may pass null for it.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  Region* d = gdi::RgnOf(dest);
  Region* a = gdi::RgnOf(src1);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    *d = *a;
  } else {
    Region* b = gdi::RgnOf(src2);
    if (!b) return ERROR;
    *d = Region::Combine(*a, *b, mode);
  }
  return d->Complexity();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  Region* r = gdi::RgnOf(rgn);
  if (!r) return ERROR;
  r->Offset(dx, dy);
  return r->Complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  Region* r = gdi::RgnOf(rgn);
  return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  Region* r = gdi::RgnOf(rgn);
  return r && rect && r->Intersects(*rect) ? TRUE : FALSE;
}

// On ERROR the box is left untouched.
int GetRgnBox(HRGN rgn, LPRECT box) {
  Region* r = gdi::RgnOf(rgn);
  if (!r || !box) return ERROR;
  *box = r->Box();
  return r->Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = gdi::RgnOf(a);
  Region* rb = gdi::RgnOf(b);
  if (!ra || !rb) return ERROR;
  return *ra == *rb ? TRUE : FALSE;
}

// Replaces the contents of the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  Region* r = gdi::RgnOf(rgn);
  if (!r) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  r->SetRect(RECT{left, top, right, bottom});
  return TRUE;
}
