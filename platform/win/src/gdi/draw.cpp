// Shapes, lines, fills and pixels. Every primitive becomes horizontal spans
// painted through the DC's clip rectangles; shapes own the pixels whose
// centres lie inside them, pens draw inside the shape's bounds.
#include <algorithm>
#include <cstdlib>

#include "gdi/gdi_internal.h"

namespace gdi {

// Paints the half-open span [x0, x1) of row y, cut against each clip rectangle in turn. Nothing
// here tests the surface bounds, so the clip must already lie inside the surface, as the one from
// DcClip does.
void FillSpan(Surface* s, const Region& clip, int y, int x0, int x1, const Paint& p) {
  if (p.type == Paint::None || x0 >= x1) return;
  for (const RECT& c : clip.Rects()) {
    // Regions are banded by y, so once a rectangle starts below this row the later ones do too.
    if (c.top > y) break;
    if (y >= c.bottom) continue;
    int a = std::max(x0, static_cast<int>(c.left)), b = std::min(x1, static_cast<int>(c.right));
    if (a >= b) continue;
    std::uint32_t* row = s->Row(y);
    switch (p.type) {
      case Paint::Solid: std::fill(row + a, row + b, p.pixel); break;
      case Paint::Invert:
        // The mask leaves the alpha byte alone, and a second pass over the same pixels restores
        // them.
        for (int x = a; x < b; ++x) row[x] ^= 0x00FFFFFFu;
        break;
      case Paint::Pattern: {
        const Surface& pt = *p.pattern;
        // The second modulo brings negative offsets into range: with y - p.oy = -3 and height 8,
        // -3 % 8 is -3, and adding 8 gives pattern row 5.
        int py = ((y - p.oy) % pt.height + pt.height) % pt.height;
        const std::uint32_t* prow = pt.Row(py);
        int px = ((a - p.ox) % pt.width + pt.width) % pt.width;
        for (int x = a; x < b; ++x) {
          // Alpha is forced to opaque whatever the pattern pixel holds.
          row[x] = prow[px] | 0xFF000000u;
          if (++px == pt.width) px = 0;
        }
        break;
      }
      default: break;
    }
  }
}

// An empty or reversed rectangle paints nothing. Clip rectangles do not overlap, so a pixel is
// touched once per call, which Paint::Invert depends on.
void FillRectClipped(Surface* s, const Region& clip, RECT r, const Paint& p) {
  if (p.type == Paint::None || r.left >= r.right || r.top >= r.bottom) return;
  for (const RECT& c : clip.Rects()) {
    if (c.top >= r.bottom) break;
    RECT q{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
           std::min(r.bottom, c.bottom)};
    if (q.left >= q.right || q.top >= q.bottom) continue;
    // q is already clipped, so a one-rectangle region spares FillSpan a walk over the whole clip
    // for every row.
    Region one(q);
    for (int y = q.top; y < q.bottom; ++y) FillSpan(s, one, y, q.left, q.right, p);
  }
}

void FillRegionClipped(Surface* s, const Region& clip, const Region& shape, const Paint& p) {
  Region r = Region::Combine(shape, clip, RGN_AND);
  for (const RECT& q : r.Rects()) {
    Region one(q);
    for (int y = q.top; y < q.bottom; ++y) FillSpan(s, one, y, q.left, q.right, p);
  }
}

}  // namespace gdi

using namespace gdi;

namespace {

struct Ctx {
  HDC__* dc;
  Surface* s;
  const Region* clip;
};

// Resolves the handle into what the primitives need, and fails for an unknown DC or one without a
// surface. The clip is a pointer to the region cached in the DC, so it follows any later
// recomputation and must not outlive the DC.
bool Begin(HDC hdc, Ctx* c) {
  c->dc = LookupDc(hdc);
  if (!c->dc || !c->dc->surface) return false;
  c->s = c->dc->surface;
  c->clip = &DcClip(c->dc);
  return true;
}

// Returns null both for a missing pen and for PS_NULL, so callers need a single test for "draw no
// outline". The lookup still finds a pen deleted while selected.
HPEN__* CurrentPen(const HDC__* dc) {
  GdiObj* o = LookupSelected(dc->st.pen);
  HPEN__* p = o && o->kind == Kind::Pen ? static_cast<HPEN__*>(o) : nullptr;
  return p && p->style != PS_NULL ? p : nullptr;
}

Paint CurrentBrush(const HDC__* dc) { return BrushPaint(dc, dc->st.brush, true); }

// A line with the pen, from a to b (both surface coordinates), end excluded.
void DrawLine(const Ctx& c, const HPEN__* pen, POINT a, POINT b) {
  Paint p = SolidPaint(pen->color);
  // The pen's width counts for the solid and inside-frame styles; the others draw one pixel wide.
  int w = pen->style == PS_SOLID || pen->style == PS_INSIDEFRAME ? pen->width : 1;
  // Integer error stepping, with dy kept negative. From (0,0) to (3,1): dx = 3, dy = -1, err = 2,
  // and the pixels visited are (0,0), (1,0), (2,1); the loop stops on reaching (3,1). Equal end
  // points draw nothing.
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  int step = 0;
  // The w by w square hangs one pixel further right and down for even widths: w = 3 covers -1 to
  // +1, w = 4 covers -1 to +2.
  int half = (w - 1) / 2;
  while (!(x == b.x && y == b.y)) {
    bool on = pen->style != PS_DOT && pen->style != PS_DASH ? true
              : pen->style == PS_DOT                       ? (step % 2) == 0
                                                           : (step % 9) < 6;
    if (on) {
      for (int yy = y - half; yy < y - half + w; ++yy) FillSpan(c.s, *c.clip, yy, x - half, x - half + w, p);
    }
    ++step;
    // Both tests must use the error from before this step, so it is doubled once and kept; when
    // both pass, the move is diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

// Rounded rectangle (ellipse, rectangle) with the current pen and brush.
BOOL DrawRoundShape(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
  // Paints the shape row by row from two outlines: the outer one, and one inset by the pen width.
  // The brush fills the inner span and the pen takes what lies between the two.
  Ctx c;
  if (!Begin(hdc, &c)) return FALSE;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = DevX(c.dc, l); r = DevX(c.dc, r);
  t = DevY(c.dc, t); b = DevY(c.dc, b);
  HPEN__* pen = CurrentPen(c.dc);
  Paint brush = CurrentBrush(c.dc);
  if (!pen) {  // with no pen GDI leaves out the right and bottom edges
    --r;
    --b;
  }
  // A negative corner width marks an ellipse, whose corners are as large as the box; that size is
  // known only after mapping and the no-pen adjustment.
  bool ellipse = ew < 0;
  if (ellipse) { ew = r - l; eh = b - t; }
  std::vector<RowSpan> outer = RoundRectRows(l, t, r, b, ew, eh);
  // No rows for an empty box is a success with nothing to draw; no rows for a real box is a
  // failure.
  if (outer.empty()) return r > l && b > t ? FALSE : TRUE;
  int w = pen ? pen->width : 0;
  std::vector<RowSpan> inner =
      RoundRectRows(l + w, t + w, r - w, b - w, std::max(0, ew - 2 * w), std::max(0, eh - 2 * w));
  Paint pp = pen ? SolidPaint(pen->color) : Paint{};
  bool dotted = pen && pen->style == PS_DOT;
  for (int y = t; y < b; ++y) {
    RowSpan o = outer[static_cast<size_t>(y - t)];
    if (o.x1 <= o.x0) continue;
    RowSpan in{0, 0};
    // The inner rows start w rows below the outer ones. In the top and bottom w rows the span
    // stays empty, so the pen covers the full width.
    if (y >= t + w && y < b - w && !inner.empty()) in = inner[static_cast<size_t>(y - t - w)];
    if (in.x1 > in.x0) {
      FillSpan(c.s, *c.clip, y, in.x0, in.x1, brush);
      if (dotted) {
        // Dots follow the parity of x + y, and a side strip is switched as a whole by its first
        // pixel: o.x0 = 10 paints on row 4 (sum 14) and skips row 5 (sum 15).
        if ((o.x0 + y) % 2 == 0) FillSpan(c.s, *c.clip, y, o.x0, in.x0, pp);
        if ((in.x1 + y) % 2 == 0) FillSpan(c.s, *c.clip, y, in.x1, o.x1, pp);
      } else {
        FillSpan(c.s, *c.clip, y, o.x0, in.x0, pp);
        FillSpan(c.s, *c.clip, y, in.x1, o.x1, pp);
      }
    } else if (dotted) {
      for (int x = o.x0; x < o.x1; ++x)
        if ((x + y) % 2 == 0) FillSpan(c.s, *c.clip, y, x, x + 1, pp);
    } else {
      FillSpan(c.s, *c.clip, y, o.x0, o.x1, pen ? pp : brush);
    }
  }
  return TRUE;
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  Ctx c;
  if (!Begin(hdc, &c)) return CLR_INVALID;
  x = DevX(c.dc, x);
  y = DevY(c.dc, y);
  // A pixel outside the clip is reported as invalid even when the surface has it.
  if (!c.s->Contains(x, y) || !c.clip->Contains(x, y)) return CLR_INVALID;
  return ColorrefFromPixel(c.s->At(x, y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Ctx c;
  if (!Begin(hdc, &c)) return CLR_INVALID;
  x = DevX(c.dc, x);
  y = DevY(c.dc, y);
  // The clip test is enough here because DcClip keeps the effective clip inside the surface.
  if (!c.clip->Contains(x, y)) return CLR_INVALID;
  c.s->Row(y)[x] = PixelFromColorref(color);
  // Masking to 24 bits keeps a successful result distinct from CLR_INVALID, which SetPixelV tests
  // for.
  return color & 0xFFFFFF;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Ctx c;
  if (!rect || !Begin(hdc, &c)) return FALSE;
  // The corners are mapped but not put in order, so a reversed rectangle paints nothing and still
  // returns TRUE.
  RECT r{DevX(c.dc, rect->left), DevY(c.dc, rect->top), DevX(c.dc, rect->right), DevY(c.dc, rect->bottom)};
  FillRectClipped(c.s, *c.clip, r, BrushPaint(c.dc, brush));
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Ctx c;
  if (!rect || !Begin(hdc, &c)) return FALSE;
  RECT r{DevX(c.dc, rect->left), DevY(c.dc, rect->top), DevX(c.dc, rect->right), DevY(c.dc, rect->bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return TRUE;
  Paint p = BrushPaint(c.dc, brush);
  // The top and bottom rows take the corners and the sides skip them. For {0,0,4,3}, rows 0 and 2
  // are full and the sides paint x = 0 and x = 3 on row 1.
  FillRectClipped(c.s, *c.clip, RECT{r.left, r.top, r.right, r.top + 1}, p);
  FillRectClipped(c.s, *c.clip, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
  FillRectClipped(c.s, *c.clip, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p);
  FillRectClipped(c.s, *c.clip, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  Ctx c;
  if (!rect || !Begin(hdc, &c)) return FALSE;
  RECT r{DevX(c.dc, rect->left), DevY(c.dc, rect->top), DevX(c.dc, rect->right), DevY(c.dc, rect->bottom)};
  Paint p;
  p.type = Paint::Invert;
  FillRectClipped(c.s, *c.clip, r, p);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) { return DrawRoundShape(hdc, l, t, r, b, 0, 0); }

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
  // A negative corner size would select the ellipse branch in DrawRoundShape, hence the absolute
  // values.
  return DrawRoundShape(hdc, l, t, r, b, std::abs(ew), std::abs(eh));
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) { return DrawRoundShape(hdc, l, t, r, b, -1, -1); }

BOOL LineTo(HDC hdc, int x, int y) {
  Ctx c;
  if (!Begin(hdc, &c)) return FALSE;
  // The current position is kept in logical coordinates and mapped at drawing time. It moves even
  // when there is no pen to draw with.
  POINT from = c.dc->st.current;
  c.dc->st.current = POINT{x, y};
  if (HPEN__* pen = CurrentPen(c.dc))
    DrawLine(c, pen, POINT{DevX(c.dc, from.x), DevY(c.dc, from.y)}, POINT{DevX(c.dc, x), DevY(c.dc, y)});
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  Ctx c;
  if (!points || count < 2 || !Begin(hdc, &c)) return FALSE;
  if (HPEN__* pen = CurrentPen(c.dc)) {
    // Each segment leaves out its end, which the next one paints as its start; the last point
    // stays unpainted. The DC's current position is neither read nor moved.
    for (int i = 0; i + 1 < count; ++i)
      DrawLine(c, pen, POINT{DevX(c.dc, points[i].x), DevY(c.dc, points[i].y)},
               POINT{DevX(c.dc, points[i + 1].x), DevY(c.dc, points[i + 1].y)});
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  Ctx c;
  if (!points || count < 2 || !Begin(hdc, &c)) return FALSE;
  std::vector<POINT> pts(points, points + count);
  for (POINT& p : pts) p = POINT{DevX(c.dc, p.x), DevY(c.dc, p.y)};
  int top = 0;
  std::vector<std::vector<int>> rows;
  // Each row lists crossings as x0, x1 pairs, which the loop below takes two at a time; index 0 is
  // row top.
  PolygonRows(pts.data(), count, false, &top, &rows);
  Paint brush = CurrentBrush(c.dc);
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t k = 0; k + 1 < rows[i].size(); k += 2)
      FillSpan(c.s, *c.clip, top + static_cast<int>(i), rows[i][k], rows[i][k + 1], brush);
  if (HPEN__* pen = CurrentPen(c.dc)) {
    // The modulo closes the outline: with three points the edges are 0-1, 1-2 and 2-0. It is drawn
    // after the fill so that the pen lies on top.
    for (int i = 0; i < count; ++i) DrawLine(c, pen, pts[static_cast<size_t>(i)], pts[static_cast<size_t>((i + 1) % count)]);
  }
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  Ctx c;
  HRGN__* r = LookupAs<HRGN__>(rgn, Kind::Region);
  if (!r || !Begin(hdc, &c)) return FALSE;
  // Work on a copy, since Offset would otherwise move the caller's region. The shift is the one
  // DevX and DevY apply to points.
  Region shape = r->rgn;
  shape.Offset(c.dc->base.x + c.dc->st.viewportOrg.x, c.dc->base.y + c.dc->st.viewportOrg.y);
  FillRegionClipped(c.s, *c.clip, shape, BrushPaint(c.dc, brush));
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  HDC__* dc = LookupDc(hdc);
  return dc ? FillRgn(hdc, rgn, dc->st.brush) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
  Ctx c;
  HRGN__* r = LookupAs<HRGN__>(rgn, Kind::Region);
  if (!r || !Begin(hdc, &c) || width < 0 || height < 0) return FALSE;
  // The frame is the region less the region shrunk by width x height.
  Region inner = r->rgn;
  // Intersecting the region with its four shifted copies keeps the pixels whose neighbours at that
  // distance are also inside. A 10 x 10 square with width 2 and height 1 leaves {2,1,8,9}, and the
  // frame is the rest.
  for (auto [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
    Region moved = r->rgn;
    moved.Offset(dx, dy);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  Region frame = Region::Combine(r->rgn, inner, RGN_DIFF);
  frame.Offset(c.dc->base.x + c.dc->st.viewportOrg.x, c.dc->base.y + c.dc->st.viewportOrg.y);
  FillRegionClipped(c.s, *c.clip, frame, BrushPaint(c.dc, brush));
  return TRUE;
}
